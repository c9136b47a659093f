#include "Application/Support/ConversationCall.h"

#include "AiConversation/AnamSession.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/FailingElement.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using AiConversation::AnamSession;
using AiConversation::ConversationEnding;
using testing::ElementsAre;
using testing::HasSubstr;

/// A call that the persona never hangs up by itself, watched from its events.
struct FaultyCall {
    explicit FaultyCall(JsonObject script, const std::string& roleplay = "{}")
        : Call(Script(std::move(script)), {}, roleplay), Attempt(Call.Start()), Session(Call.NewSession(Attempt))
    {
        Watching += Session.Status.Subscribe(
            [this](const AiConversation::ConversationStatus& status) { Statuses.push_back(status.Text); });
        Watching += Session.Failed.Subscribe([this](std::string reason) { Failures.push_back(reason); });
        Watching += Session.Ended.Subscribe([this] { ++Endings; });
        Watching += Session.Connected.Subscribe([this] { ++Connections; });
        Session.Begin();
    }

    static std::string Script(JsonObject members)
    {
        JsonValue script = JsonObject{{"hangUp", false}, {"waitForTraineeSeconds", 600}};
        for (auto& [key, value] : members)
            script.Set(key, value);
        return script.Dump();
    }

    void RunToTheEnd(std::chrono::seconds limit = std::chrono::seconds(60))
    {
        Call.RunUntil([this] { return Session.HasFinished(); }, limit);
        EXPECT_EQ(Endings + static_cast<int>(Failures.size()), 1);
    }

    std::string EndOnPlatform() { return Call.EndOnPlatform(Attempt, Session.Ending()); }

    LogCapture Logs;
    ConversationCall Call;
    ConversationCall::Attempt Attempt;
    AnamSession& Session;
    std::vector<std::string> Statuses;
    std::vector<std::string> Failures;
    int Endings = 0;
    int Connections = 0;
    Subscriptions Watching;
};

TEST(ConversationFaultTests, ABusyServiceIsWaitedForAndTheWaitIsShown)
{
    FaultyCall call({{"refuseSessions", 2}});
    call.Call.RunUntil([&] { return call.Connections == 1; });
    EXPECT_THAT(call.Statuses, ElementsAre("Someone else is in a conversation right now. Waiting for a free slot…",
                                           "Still waiting for a free slot… (attempt 2)", ""));
    EXPECT_TRUE(call.Logs.Contains("[Anam] concurrent limit, retrying in 5s (attempt 2)"));
    call.Session.Leave();
    EXPECT_EQ(call.Session.Ending(), ConversationEnding::TraineeLeft);
    EXPECT_EQ(call.EndOnPlatform(), "TRAINEE_LEFT");
}

TEST(ConversationFaultTests, ARefusedSessionStartEndsTheCallAsLost)
{
    FaultyCall call({{"sessionError", "the engine is out of order"}});
    call.RunToTheEnd();
    ASSERT_EQ(call.Failures.size(), 1u);
    EXPECT_THAT(call.Failures[0], HasSubstr("the engine is out of order"));
    EXPECT_EQ(call.EndOnPlatform(), "CONNECTION_LOST");
}

TEST(ConversationFaultTests, ASocketDroppedMidCallEndsItAsLost)
{
    FaultyCall call({{"dropSocketAfterSeconds", 3}});
    call.RunToTheEnd();
    EXPECT_EQ(call.Connections, 1);
    EXPECT_THAT(call.Failures, ElementsAre("the signalling socket dropped: the server closed the signalling socket"));
    EXPECT_EQ(call.EndOnPlatform(), "CONNECTION_LOST");
}

TEST(ConversationFaultTests, AnOpeningLineIsSentTwiceAtMostAndThenTheMicrophoneOpens)
{
    FaultyCall call({{"failTalks", 2}}, R"({"openingLine": "Good morning, how can I help?"})");
    EXPECT_EQ(call.Attempt.OpeningLine, "Good morning, how can I help?");
    call.Call.RunUntil([&] { return call.Connections == 1; });
    call.Session.SpeakOpeningLine();
    call.Call.RunUntil([&] { return call.Logs.Contains("[Anam] the microphone is live"); });
    EXPECT_TRUE(call.Logs.Contains("[Anam] the opening line would not send (attempt 1)"));
    EXPECT_TRUE(call.Logs.Contains("[Anam] the opening line would not send (attempt 2)"));
    EXPECT_THAT(call.Call.AvatarService("/admin/conversations")[0]["talks"].AsArray(), testing::IsEmpty());
    EXPECT_FALSE(call.Session.HasFinished());
}

TEST(ConversationFaultTests, AnOpeningLineThatFailsOnceGoesOutTheSecondTime)
{
    FaultyCall call({{"failTalks", 1}}, R"({"openingLine": "Good morning, how can I help?"})");
    call.Call.RunUntil([&] { return call.Connections == 1; });
    call.Session.SpeakOpeningLine();
    call.Call.RunUntil([&] { return call.Logs.Contains("[Anam] we opened the conversation ourselves"); });
    EXPECT_EQ(call.Call.AvatarService("/admin/conversations")[0]["talks"][0].ToText(), "Good morning, how can I help?");
}

TEST(ConversationFaultTests, TheDurationCapWarnsAndEndsTheCall)
{
    FaultyCall call({}, R"({"maxDurationSeconds": 12})");
    call.RunToTheEnd();
    EXPECT_THAT(call.Statuses, ElementsAre("About a minute left", "The conversation is about to end"));
    EXPECT_EQ(call.Session.Ending(), ConversationEnding::TimeUp);
    EXPECT_EQ(call.EndOnPlatform(), "TIME_UP");
}

TEST(ConversationFaultTests, AnIdleSessionEndedByTheServiceIsASilenceTimeout)
{
    FaultyCall call({{"endSessionAfterSeconds", 2}});
    call.RunToTheEnd();
    EXPECT_EQ(call.Endings, 1);
    EXPECT_EQ(call.Session.Ending(), ConversationEnding::SilenceTimeout);
    EXPECT_EQ(call.EndOnPlatform(), "SILENCE_TIMEOUT");
}

/// Without candidates the agent never even starts checking, and ICE gives itself no limit: the session's own ends the
/// call as lost, long before the cap. What stood against it, a relay that could not be reached, is told beside it.
TEST(ConversationFaultTests, IceThatNeverConnectsEndsTheCallAsLost)
{
    const JsonObject relay{{"urls", JsonArray{"turn:127.0.0.1:9?transport=tcp"}},
                           {"username", "trainee"},
                           {"credential", "relay-password"}};
    FaultyCall call({{"withholdCandidates", true}, {"iceServers", JsonArray{relay}}}, R"({"maxDurationSeconds": 180})");
    call.RunToTheEnd();
    EXPECT_EQ(call.Connections, 1);
    EXPECT_FALSE(call.Logs.Contains("[Anam] connection connected"));
    EXPECT_THAT(call.Failures, ElementsAre(HasSubstr("the connection never came up: it stayed ")));
    EXPECT_TRUE(call.Logs.Contains("[Anam] against the connection: the TURN relay turn:127.0.0.1:9?transport=tcp could "
                                   "not be reached: Connection refused"));
    EXPECT_EQ(call.Session.Ending(), ConversationEnding::ConnectionLost);
    EXPECT_EQ(call.EndOnPlatform(), "CONNECTION_LOST");
}

/// The call's picture decoder fails on its input, as a decoder does on a frame it cannot take: the call ends as lost
/// with the element and its error named, rather than going on without a picture, and its pipeline goes with it.
TEST(ConversationFaultTests, AnElementOfTheCallThatFailsEndsItAsLost)
{
    // The far end sends pictures and takes none: only the player's side of the call decodes them.
    Engine::Testing::FailingElement decoder("vp8dec");
    FaultyCall call({});
    call.Call.RunUntil([&] { return decoder.Name().has_value(); }, std::chrono::seconds(30));
    decoder.Fail("the frame cannot be decoded");
    call.RunToTheEnd(std::chrono::seconds(10));
    const auto failure = "the call's media failed: " + *decoder.Name() + ": the frame cannot be decoded";
    EXPECT_THAT(call.Failures, ElementsAre(failure));
    EXPECT_TRUE(call.Logs.Contains(failure));
    EXPECT_EQ(call.Session.Ending(), ConversationEnding::ConnectionLost);
    EXPECT_EQ(call.EndOnPlatform(), "CONNECTION_LOST");
    call.Call.RunUntil([&] { return decoder.IsGone(); }, std::chrono::seconds(10));
}

/// A service that takes the socket and the offer and then says nothing at all.
TEST(ConversationFaultTests, AServiceThatNeverAnswersEndsTheCallAsLost)
{
    FaultyCall call({{"silent", true}}, R"({"maxDurationSeconds": 180})");
    call.RunToTheEnd();
    EXPECT_EQ(call.Connections, 0);
    EXPECT_THAT(call.Failures, ElementsAre("the avatar service never answered the offer (20 s)"));
    EXPECT_EQ(call.EndOnPlatform(), "CONNECTION_LOST");
}

/// The stack may hand over its first candidates before it reports the offer as set; a service that drops candidates
/// that come before the offer would lose them.
TEST(ConversationFaultTests, TheOfferLeavesBeforeEveryCandidate)
{
    ConversationCall call(R"({"hangUp": false, "waitForTraineeSeconds": 600})");
    for (int round = 0; round < 20; ++round) {
        auto& session = call.NewSession(call.Start());
        session.Begin();
        call.RunUntil([&] { return session.IsConnected(); });
        session.GetNode().Destroy();
        // The next call waits for the service's one slot.
        call.RunUntil([&] {
            const auto conversations = call.AvatarService("/admin/conversations");
            return std::ranges::count_if(conversations.AsArray(), [](const JsonValue& conversation) {
                       return conversation["ended"].AsBool();
                   }) == round + 1;
        });
    }
    const auto conversations = call.AvatarService("/admin/conversations");
    ASSERT_EQ(conversations.AsArray().size(), 20u);
    for (const auto& conversation : conversations.AsArray())
        EXPECT_FALSE(conversation["candidateBeforeOffer"].AsBool()) << conversation["sessionId"].ToText();
}

} // namespace
} // namespace ViviruZI::Testing
