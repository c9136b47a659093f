#include "Core/Files/Files.h"
#include "Engine/Audio/WavFile.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Support/Spoken.h"
#include "journeys/Journey.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <thread>

#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

/// The sample content's role-plays as the build made them: "A late delivery", whose persona hangs up once she has
/// heard enough, and "Feedback for a new picker", which runs to its cap of a minute.
void SampleRoleplays(const TempDirectory& content)
{
    const std::filesystem::path sample = NUVARO_SAMPLE_ROLEPLAYS;
    if (!std::filesystem::exists(sample / ".sample-content"))
        throw std::runtime_error("There are no sample role-plays in " + sample.string() +
                                 ": the test SampleRoleplays makes them");
    for (const auto& folder : std::filesystem::directory_iterator(sample))
        if (folder.is_directory())
            std::filesystem::copy(folder.path(), content / folder.path().filename(),
                                  std::filesystem::copy_options::recursive);
}

/// Beside the samples, faults that they do not have: "Drop", whose socket breaks off mid-call, "Echo", whose
/// service warns of an echo, "Busy", whose service has no free slot the first two times it is asked, and "Moved",
/// whose service redirects its signalling socket to itself under another name.
void RoleplayContent(const TempDirectory& content)
{
    SampleRoleplays(content);
    const auto face = Engine::Image(192, 128, {90, 70, 60, 255}).EncodePng();
    const auto write = [&](const char* folder, const char* id, const char* conversation) {
        content.Write(fmt::format("{}/face.png", folder), face);
        content.Write(fmt::format("{}/scenario.json", folder), fmt::format(R"({{
            "id": "{0}01", "draftId": "{0}", "name": "{1}", "kind": "ROLEPLAY", "imageUrl": "face.png",
            "primaryLocale": "EN", "locales": ["EN"], "directlyAccessible": true, "scenes": [],
            "roleplay": {{"personaName": "Dana", "briefing": "Dana's pallets are late. Own the problem.",
                          "maxDurationSeconds": 180, "conversation": {2}}}
        }})",
                                                                           id, folder, conversation));
    };
    write("Drop", "11", R"({"hangUp": false, "waitForTraineeSeconds": 600, "dropSocketAfterSeconds": 4})");
    write("Echo", "12", R"({"hangUp": false, "waitForTraineeSeconds": 600, "warningAfterSeconds": 2,
                            "warningText": "Echo on the trainee's side: the persona hears itself"})");
    write("Busy", "13", R"({"hangUp": false, "waitForTraineeSeconds": 600, "refuseSessions": 2})");
    write("Brief", "14", R"({"hangUp": false, "waitForTraineeSeconds": 600, "endSessionAfterSeconds": 1})");
    write("Moved", "15", R"({"hangUp": false, "waitForTraineeSeconds": 600, "redirectSignalling": 307})");
}

constexpr const char* LateDelivery = "A late delivery";
constexpr const char* Feedback = "Feedback for a new picker";
constexpr const char* NetworkBlocked = "This network seems to block the call. Try another, such as mobile data.";
constexpr const char* NetworkMustLetThrough =
    "For whoever runs the network: calls need UDP and TCP port 3478, TCP port "
    "5349 and HTTPS to the conversation service.";
constexpr const char* NothingToAssess = "The conversation did not start, so there is nothing to assess.";
constexpr const char* WorkspaceRefusal =
    "Conversations are not available for this workspace.\nAsk your administrator to enable conversations.";

class Roleplay : public Journey {
protected:
    static constexpr int Rate = 48000;

    // The room writes each conversation's audio report at error level, for the crash reports.
    Roleplay() : Journey(RoleplayContent) { ExpectErrorsAbout("[Anam] reason=roleplay-audio"); }

    /// The options of a player whose trainee talks: a sentence, then a pause that ends the turn, for three minutes.
    std::vector<std::string> Speaking() const
    {
        const auto sentence = SpokenByEspeak("I am sorry your pallets are late. I will put them on the next run.");
        std::vector<float> microphone;
        while (microphone.size() < static_cast<size_t>(180 * Rate)) {
            microphone.insert(microphone.end(), sentence.begin(), sentence.end());
            microphone.resize(microphone.size() + Rate * 3 / 2);
        }
        const auto file = _home / "trainee.wav";
        Engine::WavFile::WriteMono(file, microphone, Rate);
        return {"--microphone", file.string()};
    }

    /// From Home to the introduction card: the details, the microphone and the card.
    void OpenIntroduction(std::string_view name)
    {
        OpenScenario(name);
        Do("wait text=AI roleplay\n click text=Start scenario\n click text=Allow microphone\n wait #roleplay-start");
    }

    /// From the start button until the persona has hung up: she greets, answers the trainee twice and says goodbye.
    void TalkUntilTheHangUp(std::string_view start = "click #roleplay-start")
    {
        Do(fmt::format(R"({}
                          wait-log [Anam] first audible sound
                          wait-log [Anam] mic reopened after
                          wait-log [Anam] mic reopened after
                          wait-log [Anam] the persona asked to hang up)",
                       start));
    }

    /// The platform's role-play attempts, once it has that many that ended.
    JsonValue WaitForEndedAttempts(std::size_t count)
    {
        const auto ended = [&] {
            std::size_t done = 0;
            const auto attempts = Admin("roleplay-attempts");
            for (const auto& attempt : attempts.AsArray())
                done += !attempt["endReason"].IsNull();
            return done;
        };
        WaitFor([&] { return ended() >= count; });
        return Admin("roleplay-attempts");
    }

    /// The best stars that this device keeps for a scenario, if any.
    std::optional<int> LocalHighscore(std::string_view draftId) const
    {
        const auto file = _home / "data/highscores.json";
        if (!std::filesystem::exists(file))
            return std::nullopt;
        const auto table = JsonValue::Parse(Files::ReadAll(file));
        for (const auto& entry : table["entries"].AsArray())
            if (entry["key"].ToText() == draftId)
                return std::stoi(entry["score"].ToText());
        return std::nullopt;
    }

    void Settle(std::string_view settings) const { _platform.Post("settings", settings); }

    /// The element that shows `text` whole, if one is shown; the refusal of a workspace spans two lines of one label.
    std::optional<JsonValue> Showing(const std::string& text)
    {
        std::optional<JsonValue> found;
        const std::function<void(const JsonValue&)> visit = [&](const JsonValue& element) {
            if (!found && element["shown"].AsBool() && element["text"].ToText() == text)
                found = element;
            for (const auto& child : element["children"].AsArray())
                visit(child);
        };
        WaitFor([&] {
            const auto tree = Tree();
            for (const auto& root : tree.AsArray())
                visit(root);
            return found.has_value();
        });
        return found;
    }

    /// The element named `name`, if one is shown.
    std::optional<JsonValue> Named(const std::string& name)
    {
        std::optional<JsonValue> found;
        const std::function<void(const JsonValue&)> visit = [&](const JsonValue& element) {
            if (!found && element["name"].ToText() == name)
                found = element;
            for (const auto& child : element["children"].AsArray())
                visit(child);
        };
        const auto tree = Tree();
        for (const auto& root : tree.AsArray())
            visit(root);
        return found;
    }
};

/// The judge's verdict that the local platform gives unless told otherwise.
constexpr const char* Judged = R"({"roleplayVerdict": {"state": "JUDGED", "stars": 2,
    "outcome": {"label": "Agreement reached", "valence": "POSITIVE"},
    "summary": "You stayed calm, named the risk and agreed on what happens next.", "recommendations": []}})";

class RoleplayOn : public Roleplay, public ::testing::WithParamInterface<const char*> {};

TEST_P(RoleplayOn, APersonaWhoHangsUpIsJudgedAndPlayedAgain)
{
    Start(GetParam(), Speaking());
    SignIn();
    // The first conversation is too short to be scored, which leaves the highscore as it was.
    Settle(R"({"roleplayVerdict": {"state": "UNSCORED"}})");
    OpenIntroduction(LateDelivery);
    Do("wait text=A conversation with Dana Whitfield");
    TalkUntilTheHangUp();
    Do(R"(wait text=Your conversation is being assessed...
          wait text=The character ended the conversation.
          wait-log [roleplay] verdict for
          wait text=There was not enough conversation to score this attempt. Try again and talk it through with the character.)");
    EXPECT_EQ(LocalHighscore("9"), std::nullopt);

    Settle(Judged);
    TalkUntilTheHangUp("click #score-play-again");
    Do(R"(wait text=Your conversation is being assessed...
          wait-log [roleplay] verdict for
          wait-gone text=Your conversation is being assessed...
          click #score-close
          wait #scenario-details-root
          wait text=A late delivery)");
    EXPECT_EQ(LocalHighscore("9"), 2);
    const auto attempts = WaitForEndedAttempts(2);
    ASSERT_EQ(attempts.AsArray().size(), 2u);
    for (const auto& attempt : attempts.AsArray())
        EXPECT_EQ(attempt["endReason"].ToText(), "PERSONA_ENDED");
    const auto log = _player->Log();
    EXPECT_NE(log.find(fmt::format("[roleplay] verdict for {}: Unscored", attempts[0]["id"].ToText())),
              std::string::npos);
    EXPECT_NE(log.find(fmt::format("[roleplay] verdict for {}: Judged, stars=2", attempts[1]["id"].ToText())),
              std::string::npos);
}

TEST_P(RoleplayOn, AConversationRunsToItsCap)
{
    Start(GetParam(), Speaking());
    SignIn();
    OpenIntroduction(Feedback);
    // A cap of a minute: the last minute is said as soon as the call stands, the end ten seconds before it comes.
    Do(R"(wait text=A conversation with Robin Achterberg
          click #roleplay-start
          wait text=About a minute left
          wait text=0:50
          wait text=0:35
          wait text=0:20
          wait text=The conversation is about to end
          wait text=0:05)");
    EXPECT_THAT(Tree().Dump(), ::testing::Not(::testing::HasSubstr("busy")));
    Do(R"(wait-log [roleplay] score panel up
          wait text=Your conversation is being assessed...
          wait text=The time for this conversation is up.
          wait-log [roleplay] verdict for
          wait-gone text=Your conversation is being assessed...
          click #score-close
          wait #scenario-details-root
          wait-gone text=The time for this conversation is up.)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "TIME_UP");
    EXPECT_EQ(LocalHighscore("10"), 2);
}

// The trainee never says a word: the judge has nothing to score, the card shows no stars and the highscore stays.
TEST_F(Roleplay, AConversationInWhichTheTraineeNeverSpokeIsNotScored)
{
    Start();
    SignIn();
    OpenIntroduction(LateDelivery);
    TalkUntilTheHangUp();
    Do(R"(wait text=The character ended the conversation.
          wait-log [roleplay] verdict for
          wait text=There was not enough conversation to score this attempt. Try again and talk it through with the character.)");
    EXPECT_THAT(_player->Log(), ::testing::HasSubstr(": Unscored, stars=-,"));
    EXPECT_EQ(LocalHighscore("9"), std::nullopt);
    const auto attempt = WaitForEndedAttempts(1)[0];
    EXPECT_EQ(attempt["traineeTurns"].AsInt(), 0);
    EXPECT_TRUE(attempt["stars"].IsNull()) << attempt.Dump();
    Do("screenshot " + (_home / "unscored.png").string() + "\n click #score-close\n wait #scenario-details-root");
}

INSTANTIATE_TEST_SUITE_P(On, RoleplayOn, ::testing::Values("tablet", "quest"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Roleplay, RefusalsAreShownWhereTheTraineeIs)
{
    ExpectErrorsAbout("could not start the conversation");
    Start();
    SignIn();
    Settle(R"({"roleplayUnavailable": "BUDGET"})");
    OpenScenario(LateDelivery);
    Do("click text=Start scenario\n click text=Allow microphone");
    Showing(WorkspaceRefusal);
    // Pressing start again would only be refused again.
    EXPECT_FALSE(Named("download-btn").value_or(JsonValue())["enabled"].AsBool());
    // The refusal stands until the scenario is opened again.
    Do("click #close-button\n wait-gone #scenario-details-root");
    OpenScenario(LateDelivery);

    Settle(R"({"roleplayUnavailable": "FAULT"})");
    Do("click text=Start scenario\n wait #roleplay-start\n click #roleplay-start");
    Do("wait text=Something went wrong starting this conversation.\n click #roleplay-intro-close");
    Do("wait #scenario-details-root");

    // The availability check lets it through, and the start itself says it cannot be played.
    Settle(R"({"roleplayUnavailable": null})");
    Do("click text=Start scenario\n wait #roleplay-start");
    Settle(R"({"roleplayUnavailable": "BUDGET"})");
    Do("click #roleplay-start");
    Showing(WorkspaceRefusal);
    Do("click #roleplay-intro-close\n wait #scenario-details-root");
    EXPECT_EQ(Admin("roleplay-attempts").AsArray().size(), 0u);
}

TEST_F(Roleplay, ABusySlotFreesUpAndTheConversationStartsByItself)
{
    Start();
    SignIn();
    Settle(R"({"roleplayUnavailable": "CONCURRENCY"})");
    OpenScenario(LateDelivery);
    Do("click text=Start scenario\n click text=Allow microphone");
    Do("wait text=Many people are practising right now. Your conversation starts automatically as soon as a spot opens "
       "up.\n sleep 11");
    EXPECT_EQ(Admin("roleplay-attempts").AsArray().size(), 0u);
    Settle(R"({"roleplayUnavailable": null})");
    TalkUntilTheHangUp("wait-log [roleplay] a slot opened");
    Do(R"(wait text=Your conversation is being assessed...
          wait-log [roleplay] verdict for
          click #score-close)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "PERSONA_ENDED");
}

TEST_F(Roleplay, AVerdictThatNeverComesIsSaidSoAndTheTraineeCanLeave)
{
    Start();
    SignIn();
    Settle(R"({"roleplayPendingPolls": 1000})");
    OpenIntroduction(Feedback);
    Do(R"(click #roleplay-start
          wait-log [Anam] first audible sound
          click #roleplay-close
          wait text=Your conversation is being assessed...
          click #score-close
          wait text=Your result is not ready yet
          click text=Keep waiting
          wait-gone text=Your result is not ready yet
          click #score-close
          click text=Close
          wait #scenario-details-root)");
    EXPECT_THAT(_player->Log(),
                ::testing::HasSubstr("[roleplay] the trainee moved on - dropping the wait for the verdict"));
    EXPECT_EQ(LocalHighscore("10"), std::nullopt);
}

TEST_F(Roleplay, WithoutACaptureDeviceTheTraineeIsToldThatThereIsNoMicrophone)
{
    // A sound system without a single device: ALSA with nothing configured.
    const std::vector<std::string> noDevice{"SDL_AUDIODRIVER=alsa", "ALSA_CONFIG_PATH=/dev/null"};
    StartWindowed("tablet", noDevice);
    SignIn();
    OpenScenario(LateDelivery);
    // However often it is tried, nothing is refused: there is nothing to grant.
    for (int press = 0; press < 3; ++press)
        Do(R"(click text=Start scenario
              wait text=No microphone was found. You will need to speak in this scenario, so connect a microphone and try again.
              click text=Close
              wait-gone text=Close
              wait text=Start scenario)");
    EXPECT_THAT(_player->Log(), ::testing::Not(::testing::HasSubstr("[Microphone] refused")));

    auto german = noDevice;
    german.push_back("LANGUAGE=de");
    StartWindowed("tablet", german);
    // A step at a time, so that a wait covers one thing: the window up, the scenario open, then the notice.
    Do("wait text=Szenarien");
    Do("click text=Szenarien\n click text=Eine verspätete Lieferung\n wait text=Szenario starten");
    Do(R"(click text=Szenario starten
          wait text=Es wurde kein Mikrofon gefunden. In diesem Szenario musst du sprechen. Schließe daher ein Mikrofon an und versuche es erneut.
          click text=Schließen
          wait-gone text=Schließen)");
    EXPECT_EQ(Admin("roleplay-attempts").AsArray().size(), 0u);
    EXPECT_THAT(_player->Log(), ::testing::Not(::testing::HasSubstr("[roleplay] attempt")));
}

TEST_F(Roleplay, AGrantedMicrophoneIsStillGrantedAtTheNextStart)
{
    Start();
    SignIn();
    OpenIntroduction(LateDelivery);
    Do("click #roleplay-intro-close\n wait #scenario-details-root");
    Start();
    OpenScenario(LateDelivery);
    // Straight to the introduction card: the question would stand in its way.
    TalkUntilTheHangUp("click text=Start scenario\n wait #roleplay-start\n click #roleplay-start");
    Do("wait-log [roleplay] verdict for\n click #score-close\n wait #scenario-details-root");
    EXPECT_THAT(_player->Log(), ::testing::Not(::testing::HasSubstr("[Microphone]")));
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "PERSONA_ENDED");
}

TEST_F(Roleplay, ANetworkLostMidCallEndsTheCallAndTheTraineeCanStillLeave)
{
    ExpectErrorsAbout("[Anam] the signalling socket dropped: The network is switched off");
    Start();
    SignIn();
    OpenIntroduction(Feedback);
    Do(R"(click #roleplay-start
          wait-log [Anam] first audible sound
          offline
          wait-log [roleplay] score panel up
          wait text=Your conversation is being assessed...
          online
          click #score-close
          wait text=Your result is not ready yet
          click text=Close
          wait #scenario-details-root)");
    // Off the network the end waited in the queue, and went once the network was back.
    const auto attempts = WaitForEndedAttempts(1);
    ASSERT_EQ(attempts.AsArray().size(), 1u);
    EXPECT_EQ(attempts[0]["endReason"].ToText(), "CONNECTION_LOST");
}

TEST_F(Roleplay, AnEndThatThePlatformFailsToTakeIsSentAgainUntilItDoes)
{
    // Failures that repeat are logged as errors.
    ExpectErrorsAbout("operation=EndRoleplayAttempt");
    Start();
    SignIn();
    const auto endRequests = [&] {
        std::size_t count = 0;
        const auto requests = Admin("requests");
        for (const auto& request : requests.AsArray())
            count += request["operation"].ToText() == "EndRoleplayAttempt";
        return count;
    };

    // Once a 503.
    _platform.Post("faults", R"({"operation": "EndRoleplayAttempt", "type": "status", "status": 503, "count": 1})");
    OpenIntroduction(LateDelivery);
    TalkUntilTheHangUp();
    Do(R"(wait text=Your conversation is being assessed...
          wait-log [roleplay] verdict for
          wait-gone text=Your conversation is being assessed...)");
    EXPECT_EQ(endRequests(), 2u);

    // A 500 for 20 s after the first try.
    _platform.Post("faults", R"({"operation": "EndRoleplayAttempt", "type": "status", "status": 500})");
    TalkUntilTheHangUp("click #score-play-again");
    WaitFor([&] { return endRequests() > 2; });
    std::this_thread::sleep_for(std::chrono::seconds(20));
    _platform.Delete("faults");
    Do(R"(wait text=Your conversation is being assessed...
          wait-log [roleplay] verdict for
          wait-gone text=Your conversation is being assessed...
          click #score-close
          wait #scenario-details-root)");
    const auto attempts = WaitForEndedAttempts(2);
    ASSERT_EQ(attempts.AsArray().size(), 2u);
    for (const auto& attempt : attempts.AsArray())
        EXPECT_EQ(attempt["endReason"].ToText(), "PERSONA_ENDED");
    EXPECT_THAT(_player->Log(), ::testing::HasSubstr("[roleplay] could not end attempt"));
    EXPECT_FALSE(std::filesystem::exists(_home / "data/PendingEvents/pending_attempts.json"));
}

TEST_F(Roleplay, AKillBetweenTheHangUpAndTheEndLosesNoEnd)
{
    Start();
    SignIn();
    // The platform takes its time over each end, so that the kills fall before, during and after its sending.
    _platform.Post("faults", R"({"operation": "EndRoleplayAttempt", "type": "delay", "milliseconds": 600})");
    // From the persona's request to hang up, through its goodbye, which lasts four seconds at least, and on from the
    // end of the call while its end is on the way.
    struct Moment {
        std::string_view After;
        int Milliseconds;
    };
    constexpr std::string_view Request = "[Anam] the persona asked to hang up";
    constexpr std::string_view End = "[Anam] hanging up";
    constexpr std::array<Moment, 10> moments{{{Request, 0},
                                              {Request, 40},
                                              {Request, 700},
                                              {Request, 1800},
                                              {Request, 2900},
                                              {Request, 3900},
                                              {End, 0},
                                              {End, 60},
                                              {End, 300},
                                              {End, 900}}};
    for (std::size_t moment = 0; moment < moments.size() && !HasFailure(); ++moment) {
        OpenScenario(LateDelivery);
        Do(moment == 0 ? "click text=Start scenario\n click text=Allow microphone" : "click text=Start scenario");
        TalkUntilTheHangUp("wait #roleplay-start\n click #roleplay-start");
        if (moments[moment].After == End)
            Do(fmt::format("wait-log {}", End));
        std::this_thread::sleep_for(std::chrono::milliseconds(moments[moment].Milliseconds));
        _player->Kill();
        const auto killed = _player->Log();
        const bool queued = std::filesystem::exists(_home / "data/PendingEvents/pending_attempts.json");
        Start();
        try {
            WaitFor([&] {
                const auto attempts = Admin("roleplay-attempts");
                return std::ranges::all_of(attempts.AsArray(),
                                           [](const auto& attempt) { return !attempt["endReason"].IsNull(); });
            });
        } catch (const std::exception&) {
            ADD_FAILURE() << "No end after a kill " << moments[moment].Milliseconds << " ms after \""
                          << moments[moment].After << "\"; a queue file " << (queued ? "was" : "was not")
                          << " there at the restart. The killed run's log ends with:\n"
                          << killed.substr(killed.size() - std::min<std::size_t>(killed.size(), 4000));
        }
    }
    const auto attempts = Admin("roleplay-attempts");
    EXPECT_EQ(attempts.AsArray().size(), moments.size());
    for (const auto& attempt : attempts.AsArray())
        EXPECT_EQ(attempt["endReason"].ToText(), "PERSONA_ENDED");
    // One end for each attempt, and a second only where a kill fell after the platform had taken the first.
    std::map<std::string, std::vector<std::string>> ends;
    const auto requests = Admin("requests");
    for (const auto& request : requests.AsArray())
        if (request["operation"].ToText() == "EndRoleplayAttempt")
            ends[request["variables"]["attemptId"].ToText()].push_back(request["variables"]["reason"].ToText());
    for (const auto& [attempt, reasons] : ends) {
        EXPECT_LE(reasons.size(), 2u) << attempt;
        EXPECT_THAT(reasons, ::testing::Each(::testing::StrEq("PERSONA_ENDED"))) << attempt;
    }
}

TEST_F(Roleplay, AConnectionLostMidCallEndsItAndStillShowsTheVerdict)
{
    ExpectErrorsAbout("[Anam]");
    Start();
    SignIn();
    OpenIntroduction("Drop");
    // The service closes the socket, and its end of the call with it: the socket is what the log names.
    Do(R"(click #roleplay-start
          wait-log [Anam] the signalling socket dropped: the server closed the signalling socket
          wait-log [roleplay] score panel up
          wait text=The connection to the conversation was lost, so it ended.
          wait-log [roleplay] verdict for
          click #score-close
          wait #scenario-details-root)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "CONNECTION_LOST");
}

/// Followed, the redirect would carry the session's id to another host, and would open a call there. Whatever answers
/// so stands between the device and the service: the call never comes up, which the trainee is told, with what the
/// network must let through, and there is nothing to wait for a verdict on.
TEST_F(Roleplay, ASignallingSocketRedirectedElsewhereIsNotFollowedAndTheCallNeverComesUp)
{
    ExpectErrorsAbout("[Anam]");
    Start();
    SignIn();
    OpenIntroduction("Moved");
    Do(fmt::format(R"(click #roleplay-start
                      wait-log [Anam] the signalling socket would not open: HTTP 307: Temporary Redirect to ws://localhost:
                      wait text={}
                      wait text={}
                      wait text={}
                      screenshot {}
                      click #score-close
                      wait #scenario-details-root)",
                   NetworkBlocked, NetworkMustLetThrough, NothingToAssess, (_home / "never-came-up.png").string()));
    const auto log = _player->Log();
    EXPECT_THAT(log, testing::HasSubstr("/ws, which is not followed"));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[Anam] first audible sound")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("The connection to the conversation was lost")));
    EXPECT_THAT(log, testing::Not(testing::HasSubstr("[roleplay] verdict for")));
    EXPECT_THAT(Tree().Dump(), testing::Not(testing::HasSubstr("being assessed")));
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "CONNECTION_LOST");
}

/// An installation without GStreamer: the call cannot be made, which is no lost connection, and trying again fails
/// the same way.
TEST_F(Roleplay, WithoutItsWebRtcLibraryTheCallSaysThatPartOfThePlayerIsMissing)
{
    if (geteuid() != 0)
        GTEST_SKIP() << "hiding a library takes a mount namespace, which only root may make";
    ExpectErrorsAbout("[Anam]");
    StartCovering("libgstreamer-1.0.so.0");
    SignIn();
    OpenIntroduction(LateDelivery);
    Do(R"(click #roleplay-start
          wait-log [Anam] could not make the peer connection: The WebRTC library libgstreamer-1.0.so.0 cannot be opened
          wait text=Part of the player is missing, so the conversation could not start. Reinstall the app or ask your administrator.
          wait text=The conversation did not start, so there is nothing to assess.)");
    EXPECT_THAT(_player->Log(), testing::Not(testing::HasSubstr("The connection to the conversation was lost")));
    EXPECT_THAT(_player->Log(), testing::Not(testing::HasSubstr("[roleplay] verdict for")));
}

TEST_F(Roleplay, AnEchoIsPointedOutOnceAndTheCloseBarEndsTheCall)
{
    Start();
    SignIn();
    OpenIntroduction("Echo");
    Do(R"(click #roleplay-start
          wait text=We detected an echo
          click text=Got it
          wait-gone text=We detected an echo
          click #roleplay-close
          wait-log [roleplay] score panel up
          wait text=You left the conversation.
          wait-log [roleplay] verdict for
          click #score-close
          wait #scenario-details-root)");
    EXPECT_EQ(WaitForEndedAttempts(1)[0]["endReason"].ToText(), "TRAINEE_LEFT");
}

TEST_P(RoleplayOn, ABusyServiceIsSaidToBeSoUntilTheConversationStarts)
{
    Start(GetParam());
    SignIn();
    OpenIntroduction("Busy");
    Do(R"(click #roleplay-start
          wait text=The conversation service is busy right now. We keep trying, and the conversation starts as soon as it can.
          wait-log [Anam] concurrent limit, retrying in 5s (attempt 2)
          wait text=The conversation service is busy right now. We keep trying, and the conversation starts as soon as it can.)");
    // The card says it once; no second status, and no count of attempts, beside it.
    EXPECT_THAT(Tree().Dump(), ::testing::Not(::testing::HasSubstr("free slot")));
    Do(R"(wait-log [roleplay] the conversation has begun
          wait-gone #roleplay-starting)");
}

TEST_F(Roleplay, AGermanTraineeSeesARoleplayInGermanOnHomeAsOnItsDetails)
{
    StorePreferences({{"ApplicationLanguage", "3"}});
    Start();
    Do(R"(click #signin-button
          wait #code-field
          type 123456
          click #signin-button
          wait text=Hallo Robin
          click text=Szenarien
          click text=Eine verspätete Lieferung
          wait #scenario-details-root
          wait text=Eine verspätete Lieferung)");
}

/// Variables for the programs started while it lives; they are as they were once it goes.
class ChildEnvironment {
public:
    ChildEnvironment(std::initializer_list<std::pair<const char*, std::string>> variables)
    {
        for (const auto& [name, value] : variables) {
            const char* before = getenv(name);
            _before.emplace_back(name, before ? std::optional<std::string>(before) : std::nullopt);
            setenv(name, value.c_str(), 1);
        }
    }
    ChildEnvironment(const ChildEnvironment&) = delete;
    ~ChildEnvironment()
    {
        for (const auto& [name, value] : _before)
            if (value)
                setenv(name, value->c_str(), 1);
            else
                unsetenv(name);
    }

private:
    std::vector<std::pair<const char*, std::optional<std::string>>> _before;
};

/// What a process holds: its threads by name, its descriptors and its resident memory.
struct Holdings {
    std::map<std::string, int> Threads;
    int Descriptors = 0;
    double ResidentMegabytes = 0;

    explicit Holdings(int process)
    {
        const std::filesystem::path proc = fmt::format("/proc/{}", process);
        for (const auto& task : std::filesystem::directory_iterator(proc / "task")) {
            // Named as "webrtcbin3:ice", without the number.
            std::ifstream comm(task.path() / "comm");
            if (std::string name; std::getline(comm, name))
                ++Threads[name.substr(0, name.find_first_of("0123456789"))];
        }
        Descriptors = static_cast<int>(std::distance(std::filesystem::directory_iterator(proc / "fd"), {}));
        std::istringstream status(Files::ReadAll(proc / "status"));
        for (std::string line; std::getline(status, line);)
            if (line.starts_with("VmRSS:"))
                ResidentMegabytes = std::stod(line.substr(6)) / 1024;
    }

    int ThreadCount() const
    {
        int count = 0;
        for (const auto& [name, threads] : Threads)
            count += threads;
        return count;
    }
};

/// How much a call may add to the resident memory of a shift. Under the address sanitizer its own records of where each
/// block was allocated grow with every call's new threads, by up to about a megabyte a call on a busy machine; a call
/// that kept its pipeline would still add several.
#if defined(__has_feature) && __has_feature(address_sanitizer)
constexpr double MegabytesPerCall = 2;
#else
constexpr double MegabytesPerCall = 0.5;
#endif

// A shift of calls in one process: each call must give back its pipeline, its threads and its sockets. The media
// stack's own record of live objects (with its leaks tracer) is asked once the last call is down; the first two
// calls load what it keeps for good.
TEST_F(Roleplay, TwentyCallsInARowGiveBackWhatEachTook)
{
    constexpr int Calls = 20;
    {
        // What the memory shows is what the calls hold, not the allocators' own reserves: the C library gives new
        // threads heaps of their own, up to eight a core, and the address sanitizer holds freed blocks back by the
        // hundred megabytes, both of which a shift's calls go on filling for a while.
        const char* sanitizer = getenv("ASAN_OPTIONS");
        const ChildEnvironment environment{
            {"GST_TRACERS", "leaks(filters=GstElement)"},
            {"GST_DEBUG", "GST_TRACER:7,leaks:7"},
            {"GST_LEAKS_TRACER_SIG", "1"},
            {"MALLOC_ARENA_MAX", "2"},
            {"ASAN_OPTIONS", fmt::format("{}:quarantine_size_mb=0", sanitizer ? sanitizer : "")}};
        Start();
    }
    SignIn();
    OpenIntroduction("Brief");
    const int player = _player->Id();
    const auto callIsDown = [&] { return !Holdings(player).Threads.contains("webrtcbin"); };
    std::vector<Holdings> after;
    for (int call = 0; call < Calls; ++call) {
        Do(fmt::format(R"({}
                          wait-log [Anam] data channel open
                          wait-log [Anam] the far end ended the session
                          wait-log [roleplay] verdict for
                          wait #score-play-again)",
                       call == 0 ? "click #roleplay-start" : "click #score-play-again"));
        WaitFor(callIsDown);
        after.emplace_back(player);
    }

    // Descriptors and threads never above the third call's; memory by a least-squares slope over the last ten calls.
    const auto& third = after[2];
    for (int call = 3; call < Calls; ++call) {
        SCOPED_TRACE(fmt::format("after call {}", call + 1));
        EXPECT_LE(after[call].Descriptors, third.Descriptors);
        EXPECT_LE(after[call].ThreadCount(), third.ThreadCount());
    }
    constexpr int Settled = Calls - 10;
    double meanCall = 0;
    double meanMegabytes = 0;
    for (int call = Settled; call < Calls; ++call) {
        meanCall += call / double(Calls - Settled);
        meanMegabytes += after[call].ResidentMegabytes / (Calls - Settled);
    }
    double covariance = 0;
    double variance = 0;
    for (int call = Settled; call < Calls; ++call) {
        covariance += (call - meanCall) * (after[call].ResidentMegabytes - meanMegabytes);
        variance += (call - meanCall) * (call - meanCall);
    }
    EXPECT_LE(covariance / variance, MegabytesPerCall)
        << "MB of resident memory a call, from " << after[Settled].ResidentMegabytes << " MB";

    kill(player, SIGUSR1);
    WaitFor([&] { return _player->Log().find("listed ") != std::string::npos; });
    const auto log = _player->Log();
    EXPECT_THAT(log, ::testing::HasSubstr("listed 0 alive objects"));
    EXPECT_THAT(log, ::testing::Not(::testing::ContainsRegex("object-alive, type-name=\\(string\\)[A-Za-z]")));
    EXPECT_EQ(WaitForEndedAttempts(Calls).AsArray().size(), static_cast<size_t>(Calls));
}

} // namespace
} // namespace ViviruZI::Testing
