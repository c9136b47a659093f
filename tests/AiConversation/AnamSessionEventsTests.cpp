/*
 * Feeds hand-written service events to an AnamSession and checks the turns, lines, notices, log
 * entries and endings that follow. Events go in by two doors, OnChannelMessage for speech and
 * tools and HandleSocketMessage for session control. The fixture subscribes to the session's
 * events in its constructor and gathers them in lists, which the tests then compare whole or
 * count. Where a delay matters, the test moves time on with Runtime.Advance.
 */
#include "AiConversation/AnamSession.h"

#include "Core/Support/LogCapture.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"

#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

using testing::ElementsAre;
using Testing::LogCapture;
using Testing::TestRuntime;

using Said = std::tuple<std::string, std::string, std::string>;

/// A session that is fed the service's events by hand, with no call behind it.
struct Events : testing::Test {
    Events()
    {
        Watching += Session.SaidTurn.Subscribe(
            [this](const SpokenTurn& turn) { Turns.emplace_back(turn.Key, turn.Role, turn.Text); });
        Watching +=
            Session.Said.Subscribe([this](const SpokenLine& line) { Lines.emplace_back(line.Role, line.Text); });
        Watching += Session.ServerEvent.Subscribe(
            [this](const ServerNotice& notice) { Notices.emplace_back(notice.Kind, notice.Detail); });
        Watching += Session.Ended.Subscribe([this] { ++Endings; });
        Watching += Session.EndingSettled.Subscribe([this](ConversationEnding ending) { Settled.push_back(ending); });
    }

    void Speech(const std::string& role, const std::string& content, const std::string& id = "", bool last = false)
    {
        JsonValue data = JsonObject{{"content", content}, {"role", role}, {"end_of_speech", last}};
        // Without an id the field is left out altogether, which makes the session tell turns apart
        // by speaker.
        if (!id.empty())
            data.Set("message_id", id);
        Session.OnChannelMessage(JsonValue(JsonObject{{"event_type", "speechText"}, {"data", data}}).Dump());
    }

    // Must keep matching the session's log text, since the checks that no hang-up was asked for
    // rest on it too.
    bool AskedToHangUp() const { return Logs.Contains("the persona asked to hang up"); }

    LogCapture Logs;
    TestRuntime Runtime;
    AnamSession& Session = Engine::Node::Create("Call").Add<AnamSession>();
    std::vector<Said> Turns;
    std::vector<std::pair<std::string, std::string>> Lines;
    std::vector<std::pair<std::string, std::string>> Notices;
    int Endings = 0;
    std::vector<ConversationEnding> Settled;
    // Declared last, so it is destroyed first, while the lists its callbacks write to still exist.
    Subscriptions Watching;
};

TEST_F(Events, FragmentsOfOneMessageGrowOneTurnAndTheNextMessageTakesTheNextNumber)
{
    Speech("persona", "Hello", "m1");
    Speech("persona", " there,", "m1");
    Speech("persona", " friend.", "m1", true);
    Speech("persona", "Again.", "m2");
    // Each event carries the whole text so far under an unchanged key, so a listener replaces the
    // turn's text and does not append to it.
    EXPECT_THAT(Turns, ElementsAre(Said{"persona#1", "persona", "Hello"}, Said{"persona#1", "persona", "Hello there,"},
                                   Said{"persona#1", "persona", "Hello there, friend."},
                                   Said{"persona#2", "persona", "Again."}));
}

TEST_F(Events, FragmentsWithoutIdsStartATurnAtEachChangeOfSpeaker)
{
    Speech("persona", "Hi.");
    Speech("persona", " How are you?");
    Speech("user", "Fine.");
    Speech("persona", "Good.");
    // The number runs on across speakers: persona#1 is followed by user#2, and the persona's
    // return opens persona#3.
    EXPECT_THAT(Turns,
                ElementsAre(Said{"persona#1", "persona", "Hi."}, Said{"persona#1", "persona", "Hi. How are you?"},
                            Said{"user#2", "user", "Fine."}, Said{"persona#3", "persona", "Good."}));
}

TEST_F(Events, TheKindIsFoundAtTheTopOrInDataButNoDeeper)
{
    Session.OnChannelMessage(R"({"type": "speechText", "data": {"content": "A", "role": "persona"}})");
    Session.OnChannelMessage(R"({"data": {"type": "speechText", "content": "B", "role": "user"}})");
    // Here the type is two levels down, so the event counts as unnamed and "C" never becomes a
    // line.
    Session.OnChannelMessage(R"({"outer": {"data": {"type": "speechText", "content": "C"}}})");
    Session.OnChannelMessage("not json at all");
    EXPECT_THAT(Lines, ElementsAre(std::pair{"persona", "A"}, std::pair{"user", "B"}));
    // The two speech events raise no notice, and neither does the text that is not JSON.
    EXPECT_THAT(Notices, ElementsAre(std::pair{"unnamed", ""}));
}

TEST_F(Events, AMessageThatIsDroppedIsNamedWithItsSizeAFewTimes)
{
    Session.OnChannelMessage("not json at all");
    Session.OnChannelMessage("[1, 2]");
    // The opening is 50 bytes and the filler 66000, which gives the 66050 in the warnings. The
    // string and the braces are never closed, so each piece fails to parse.
    for (int piece = 0; piece < 10; ++piece)
        Session.OnChannelMessage(R"({"event_type": "speechText", "data": {"content": ")" + std::string(66000, 'x'));
    EXPECT_THAT(Lines, testing::IsEmpty());
    // Twelve messages are dropped but only four warnings appear: one for each of the first two,
    // then two for the ten pieces.
    EXPECT_THAT(Logs.Warnings(),
                ElementsAre(testing::HasSubstr("a channel message of 15 bytes is dropped: it is not JSON"),
                            testing::HasSubstr("a channel message of 6 bytes is dropped: it is not a JSON object"),
                            testing::HasSubstr("a channel message of 66050 bytes is dropped: it is not JSON"),
                            testing::HasSubstr("a channel message of 66050 bytes is dropped: it is not JSON")));
}

TEST_F(Events, ThePersonasToolHangsUpAndItsReasoningDoesNot)
{
    // Reasoning that mentions the tool neither hangs up nor raises a notice, as the single notice
    // below shows.
    Session.OnChannelMessage(R"({"event_type": "reasoningText", "data": {"content": "I might end_conversation"}})");
    EXPECT_FALSE(AskedToHangUp());
    Session.OnChannelMessage(R"({"event_type": "toolCallStarted", "data": {"tool_name": "end_conversation"}})");
    EXPECT_THAT(Notices, ElementsAre(std::pair{"toolCallStarted", "end_conversation"}));
    EXPECT_TRUE(AskedToHangUp());
}

TEST_F(Events, AGoodbyeWithTheMarkupIsSaidWithoutItAndHangsUp)
{
    Speech("persona", "Goodbye now. end_conversation()", "m1");
    // With the markup in its only fragment the message gives no turn event, just the finished line
    // with the call cut out.
    EXPECT_THAT(Turns, testing::IsEmpty());
    EXPECT_THAT(Lines, ElementsAre(std::pair{"persona", "Goodbye now."}));
    EXPECT_TRUE(AskedToHangUp());
}

TEST_F(Events, ATraineeWhoSaysTheToolsNameDoesNotHangUp)
{
    Speech("TRAINEE", "Should I say end_conversation?", "u1");
    // The role keeps its upper case in the key, and the tool's name stays in the text because the
    // persona did not say it.
    EXPECT_THAT(Turns, ElementsAre(Said{"TRAINEE#1", "TRAINEE", "Should I say end_conversation?"}));
    Session.OnChannelMessage(
        R"({"event_type": "userSpeechEnded", "data": {"role": "user", "text": "end_conversation"}})");
    EXPECT_FALSE(AskedToHangUp());
}

TEST_F(Events, AHangUpDuringSilenceEndsTheCallFourSecondsLater)
{
    Session.OnChannelMessage(R"({"event_type": "clientToolEvent", "data": {"event_name": "end_conversation"}})");
    // The two steps stand on either side of four seconds: 3.9 s is too early, 4.1 s is past it.
    Runtime.Advance(3900ms);
    EXPECT_EQ(Endings, 0);
    Runtime.Advance(200ms);
    EXPECT_EQ(Endings, 1);
    EXPECT_EQ(Session.Ending(), ConversationEnding::PersonaEnded);
    // The call must not end a second time once it is over.
    Runtime.Advance(1s);
    EXPECT_EQ(Endings, 1);
}

TEST_F(Events, AHangUpSettlesTheEndingBeforeTheGoodbyeAndWhatCutsTheGoodbyeShortKeepsIt)
{
    Session.OnChannelMessage(R"({"event_type": "toolCallStarted", "data": {"tool_name": "end_conversation"}})");
    // Settled reports the reason as soon as the hang-up is asked for, while Ended waits for the
    // call to be over.
    EXPECT_THAT(Settled, ElementsAre(ConversationEnding::PersonaEnded));
    EXPECT_EQ(Endings, 0);
    Runtime.Advance(1s);
    // Alone this message would mean SilenceTimeout, but the ending settled a second earlier stands
    // and is not announced again.
    Session.HandleSocketMessage(R"({"actionType": "endSession", "payload": "timeout: IDLE_TRAINEE"})");
    EXPECT_EQ(Endings, 1);
    EXPECT_EQ(Session.Ending(), ConversationEnding::PersonaEnded);
    EXPECT_THAT(Settled, ElementsAre(ConversationEnding::PersonaEnded));
}

TEST_F(Events, WithoutAHangUpTheEndingIsSettledWhenTheCallEnds)
{
    Session.HandleSocketMessage(R"({"actionType": "endSession", "payload": "timeout: IDLE_TRAINEE"})");
    // With no hang-up before it, the end of the call is what settles the reason.
    EXPECT_THAT(Settled, ElementsAre(ConversationEnding::SilenceTimeout));
    EXPECT_EQ(Session.SettledEnding(), ConversationEnding::SilenceTimeout);
}

TEST_F(Events, TheServiceEndingAnIdleSessionIsASilenceTimeout)
{
    Session.HandleSocketMessage(
        R"({"actionType": "endSession", "sessionId": "s", "payload": "timeout: IDLE_TRAINEE"})");
    EXPECT_EQ(Endings, 1);
    EXPECT_EQ(Session.Ending(), ConversationEnding::SilenceTimeout);
    // The action is reported in lower case, and neither the session id nor the text payload goes
    // into the detail.
    EXPECT_THAT(Notices, ElementsAre(std::pair{"endsession", ""}));
}

TEST_F(Events, AnyOtherEndOfSessionIsThePersonasAndOnlyTheFirstEndCounts)
{
    Session.HandleSocketMessage(R"({"actionType": "endsession", "reason": "done", "payload": {"why": "done"}})");
    // This end comes after the call is over, so it changes neither the count nor the reason.
    Session.HandleSocketMessage(R"({"actionType": "endsession", "payload": "IDLE"})");
    EXPECT_EQ(Endings, 1);
    EXPECT_EQ(Session.Ending(), ConversationEnding::PersonaEnded);
    // Only the plain reason reaches the detail; the payload object is left out.
    EXPECT_THAT(Notices.at(0), testing::Pair("endsession", "reason=done"));
}

TEST_F(Events, OtherEventsAreReportedAndTheFirstTwentyFiveLogged)
{
    // One more than the log's limit: all 26 reach the subscribers, but the last is not logged.
    for (int i = 0; i < 26; ++i)
        Session.HandleSocketMessage(R"({"actionType": "Mystery", "state": "odd", "payload": {"role": "none"}})");
    EXPECT_EQ(Notices.size(), 26u);
    EXPECT_THAT(Notices.back(), testing::Pair("socket:mystery", "state=odd"));
    EXPECT_TRUE(Logs.Contains("[Anam] event #25 (socket:mystery)"));
    EXPECT_FALSE(Logs.Contains("[Anam] event #26"));
}

// A turn that passes its bound shows what it had, says so once, and still ends and hangs up as its fragments ask.
TEST_F(Events, ATurnPastItsBoundIsCutOffWithOneWarning)
{
    const std::string thousand(1000, 'a');
    // Whole fragments that fit: 32768 / 1000 = 32, or 32000 bytes. The 33rd would make 33000, so
    // it and the nine after it are dropped.
    const auto fragments = ConversationTranscript::MaxTurnBytes / thousand.size();
    for (std::size_t fragment = 0; fragment < fragments + 10; ++fragment)
        Speech("persona", thousand, "m1");
    ASSERT_EQ(Turns.size(), fragments);
    EXPECT_EQ(std::get<2>(Turns.back()).size(), fragments * thousand.size());
    EXPECT_THAT(Logs.Warnings(), ElementsAre(testing::HasSubstr("the turn persona#1 passed 32768 bytes: the rest of "
                                                                "it is dropped")));
    // The text no longer grows the turn, but the markup in a dropped fragment must still be
    // noticed.
    Speech("persona", thousand + " end_conversation()", "m1", true);
    EXPECT_EQ(Turns.size(), fragments);
    EXPECT_TRUE(AskedToHangUp());
    Speech("persona", "Goodbye.", "m2");
    // The bound holds for one turn, so the next message starts afresh with the next number.
    EXPECT_EQ(Turns.back(), (Said{"persona#2", "persona", "Goodbye."}));
}

} // namespace
} // namespace ViviruZI::AiConversation
