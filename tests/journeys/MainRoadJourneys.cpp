#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/Sealer.h"
#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Support/SealedOffset.h"
#include "Core/Text/Strings.h"
#include "journeys/Journey.h"

#include <sys/wait.h>

#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

/// "START CHOICE:left ENDING"
std::string EventsOf(const JsonValue& attempt)
{
    std::vector<std::string> events;
    for (const auto& event : attempt["events"].AsArray())
        events.push_back(event["kind"].ToText() + (event["answerId"].IsNull() ? "" : ":" + event["answerId"].ToText()));
    return fmt::format("{}", fmt::join(events, " "));
}

class MainRoad : public Journey, public ::testing::WithParamInterface<std::pair<const char*, const char*>> {};

TEST_P(MainRoad, FromTheFirstStartToADeliveredResult)
{
    const auto [device, control] = GetParam();
    Start(device);
    SignIn();
    OpenScenario();
    Download();
    Play();
    Do("wait text=Well done.");
    LeaveRun();

    const auto attempts = WaitForAttempts();
    ASSERT_EQ(attempts.AsArray().size(), 1u);
    EXPECT_EQ(attempts[0]["userId"].ToText(), "1");
    EXPECT_EQ(attempts[0]["stars"].ToText(), "3");
    EXPECT_EQ(EventsOf(attempts[0]), "START CHOICE:left CHOICE:finish ENDING");
    EXPECT_EQ(attempts[0]["events"][0]["control"].ToText(), control);
    for (const char* secret : {"\"123456\"", "eyJhbGci"})
        EXPECT_THAT(_player->Log(), ::testing::Not(::testing::HasSubstr(secret)));
}

INSTANTIATE_TEST_SUITE_P(On, MainRoad,
                         ::testing::Values(std::pair{"phone", "TOUCH"}, std::pair{"tablet", "TOUCH"},
                                           std::pair{"quest", "CONTROLLER"}, std::pair{"pico", "CONTROLLER"}),
                         [](const auto& info) { return info.param.first; });

/// Every shown element of a tree dump whose classes include one of these, with its classes and size.
void CollectButtons(const JsonValue& element, std::vector<std::pair<std::string, JsonValue>>& found)
{
    if (!element["shown"].AsBool())
        return;
    const std::string classes = element["classes"].Dump();
    for (const char* kind : {"\"player-button\"", "\"player-button-arrow\"", "\"player-overlay__button\""})
        if (classes.find(kind) != std::string::npos)
            found.emplace_back(classes, element["rect"]);
    for (const auto& child : element["children"].AsArray())
        CollectButtons(child, found);
}

TEST_F(Journey, OnAPhoneTheButtonsOfARunAreBigEnoughToTouch)
{
    Start("phone");
    SignIn();
    OpenScenario();
    Download();
    Do("click text=Start scenario\n wait text=Left\n sleep 0.5");
    std::vector<std::pair<std::string, JsonValue>> buttons;
    const auto tree = Tree();
    for (const auto& root : tree.AsArray())
        CollectButtons(root, buttons);
    ASSERT_GE(buttons.size(), 4u);
    for (const auto& [classes, rect] : buttons) {
        EXPECT_GE(rect["width"].AsDouble(), 44) << classes;
        EXPECT_GE(rect["height"].AsDouble(), 44) << classes;
    }
}

TEST_F(Journey, TheMainRoadByGazeAlone)
{
    StorePreferences({{"UseController", 0}});
    Start("quest", {NewSession()["link"].ToText()});
    Do(R"(wait text=Hi Robin
          look-at text=Scenarios
          look-at text=Hall
          look-at .gaze-card-cta
          look-at text=Download scenario
          wait text=Start scenario
          look 0 40
          look-at text=Start scenario
          look-at text=Left
          look-at text=Finish
          look-at #score-close
          wait text=Start scenario)");

    const auto attempt = WaitForAttempts()[0];
    EXPECT_EQ(EventsOf(attempt), "START CHOICE:left CHOICE:finish ENDING");
    EXPECT_EQ(attempt["events"][0]["control"].ToText(), "GAZE");
}

/// A run answered "Right" offline, and the player ended with it in its queue.
class OfflineRun : public Journey {
protected:
    void PlayOfflineAndQuit()
    {
        Start();
        SignIn();
        OpenScenario();
        Download();
        Do("offline\n wait #offline-banner");
        Play("Right");
        Quit();
    }
};

TEST_F(OfflineRun, IsDeliveredAfterARestart)
{
    PlayOfflineAndQuit();
    EXPECT_EQ(Admin("attempts").AsArray().size(), 0u);

    Start();
    Do("wait text=Hi Robin");
    EXPECT_EQ(EventsOf(WaitForAttempts()[0]), "START CHOICE:right CHOICE:finish ENDING");
}

TEST_F(Journey, ARunChangedInItsSealedQueueIsKeptAsideAndNeverDelivered)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    Do("offline\n wait #offline-banner");
    for (int run = 0; run < 2; ++run) {
        Play("Right");
        LeaveRun();
        OpenScenario();
    }
    Quit();

    // The second run's answer turned into the one worth 10 points and three stars, without the key: the cipher is a
    // stream, so a change of the sealed bytes changes the same bytes of the content.
    const Sealer sealer(std::make_shared<FileKeyStore>(_home / "config/nuvaro-player/sealing.key"));
    const auto queueFile = _home / "data/PendingEvents/pending_attempts.json";
    std::string sealed = Files::ReadAll(queueFile);
    const std::string content = sealer.Unseal(sealed).value();
    const std::string from = R"("answerId": "right")";
    const std::string to = R"("answerId":  "left")";
    const size_t at = content.rfind(from);
    ASSERT_NE(content.find(from), at);
    for (size_t i = 0; i < from.size(); ++i)
        sealed[SealedOffset(sealed, at + i)] ^= static_cast<char>(from[i] ^ to[i]);
    Files::Replace(queueFile, sealed);

    ExpectErrorsAbout("failed its seal check");
    Start();
    Do("wait text=Hi Robin");
    WaitFor([&] { return !Files::Exists(queueFile); });
    const auto attempts = Admin("attempts");
    ASSERT_EQ(attempts.AsArray().size(), 1u);
    EXPECT_EQ(EventsOf(attempts[0]), "START CHOICE:right CHOICE:finish ENDING");

    std::vector<std::string> setAside;
    for (const auto& file : Files::ListFiles(_home / "data/PendingEvents"))
        if (file.string().ends_with(".unreadable"))
            setAside.push_back(Files::ReadAll(file));
    EXPECT_THAT(setAside, ::testing::ElementsAre(sealed));
    EXPECT_THAT(_player->Log(), ::testing::HasSubstr("kept aside unread"));
}

TEST_F(OfflineRun, ChangedInAPlainQueueIsNeverDeliveredWhereverThatIsPut)
{
    PlayOfflineAndQuit();

    // The answer turned into the one worth 10 points, by whoever can write the data root, in a queue of plain text.
    const Sealer sealer(std::make_shared<FileKeyStore>(_home / "config/nuvaro-player/sealing.key"));
    const auto queueFolder = _home / "data/PendingEvents";
    const auto plain = ReplaceAll(sealer.Unseal(Files::ReadAll(queueFolder / "pending_attempts.json")).value(),
                                  R"("answerId": "right")", R"("answerId": "left")");
    for (const auto& file : {queueFolder / "pending_attempts.json", _home / "data/Cache/pending_attempts.json"}) {
        SCOPED_TRACE(file.string());
        // Nothing of the queue's own is left to tell that the device has sealed it.
        Files::RemoveAll(queueFolder);
        Files::CreateDirectories(file.parent_path());
        Files::Replace(file, plain);
        Start();
        Do("wait text=Hi Robin\n wait-log pending_attempts.json is not sealed, though this device seals its queue");
        Quit();
        EXPECT_FALSE(Files::Exists(file));
    }
    EXPECT_THAT(Admin("attempts").AsArray(), ::testing::IsEmpty());
}

// A device that an earlier release left with every run delivered has nothing queued, and only the mark beside the queue
// said that it had sealed one. Once today's player has started there, the key store says so, and a plain queue put in
// place of the mark is not delivered.
TEST_F(OfflineRun, ChangedInAPlainQueueAfterAnUpgradeWithNothingQueuedIsNeverDelivered)
{
    PlayOfflineAndQuit();
    const Sealer sealer(std::make_shared<FileKeyStore>(_home / "config/nuvaro-player/sealing.key"));
    const auto queueFolder = _home / "data/PendingEvents";
    std::string plain = ReplaceAll(sealer.Unseal(Files::ReadAll(queueFolder / "pending_attempts.json")).value(),
                                   R"("answerId": "right")", R"("answerId": "left")");
    // Another attempt's id, so that the journal of deliveries does not stop it.
    const auto id = plain.find(R"("id": ")") + 7;
    plain.replace(id, 36, "00000000-0000-4000-8000-000000000001");
    Start();
    Do("wait text=Hi Robin");
    WaitFor([&] { return !Files::Exists(queueFolder / "pending_attempts.json"); });
    Quit();

    // As the earlier release left it: the list beside the key is of later releases.
    std::filesystem::remove(_home / "config/nuvaro-player/sealing.key.sealed");
    Files::Replace(queueFolder / "queue_sealed", "");
    Start();
    Do("wait text=Hi Robin");
    Quit();

    std::filesystem::remove(queueFolder / "queue_sealed");
    Files::Replace(queueFolder / "pending_attempts.json", plain);
    Start();
    Do("wait text=Hi Robin\n wait-log pending_attempts.json is not sealed, though this device seals its queue");
    Quit();
    ASSERT_EQ(Admin("attempts").AsArray().size(), 1u);
    EXPECT_EQ(EventsOf(Admin("attempts")[0]), "START CHOICE:right CHOICE:finish ENDING");
}

TEST_F(Journey, ASecondPlayerOnTheSameDataIsTurnedAwayAndSendsNothing)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    Do("offline\n wait #offline-banner");
    Play();

    const auto said = _home / "second.log";
    const int status =
        std::system(fmt::format("env XDG_CONFIG_HOME='{}' '{}' --headless --server '{}' --data-root '{}' 2>'{}'",
                                (_home / "config").string(), (ProgramDirectory() / "nuvaro-player").string(),
                                _platform.ApiUrl(), (_home / "data").string(), said.string())
                        .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
    EXPECT_EQ(Files::ReadAll(said), fmt::format("nuvaro-player: the data folder '{}' is in use by another player\n",
                                                (_home / "data").string()));

    Do("online\n sleep 2");
    EXPECT_EQ(WaitForAttempts().AsArray().size(), 1u);
}

TEST_F(Journey, ADataFolderThatIsAFileIsCalledOne)
{
    const auto file = _home / "data-file";
    Files::Replace(file, "");
    const auto said = _home / "said.log";
    for (const auto& [folder, reason] :
         {std::pair{file, std::string("it is a file, not a folder")},
          {file / "player", fmt::format("'{}' is a file, not a folder", file.string())}}) {
        const int status =
            std::system(fmt::format("env XDG_CONFIG_HOME='{}' '{}' --headless --server '{}' --data-root '{}' 2>'{}'",
                                    (_home / "config").string(), (ProgramDirectory() / "nuvaro-player").string(),
                                    _platform.ApiUrl(), folder.string(), said.string())
                            .c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status;
        EXPECT_EQ(Files::ReadAll(said),
                  fmt::format("nuvaro-player: Could not create the folder '{}': {}\n", folder.string(), reason));
    }
}

TEST_F(Journey, WithoutADisplayThePlayerSaysSoAndEndsWithAnError)
{
    // A display is named, but no server answers there.
    const auto said = _home / "said.log";
    const int status = std::system(
        fmt::format("env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=:4093 XDG_CONFIG_HOME='{}' '{}' --server '{}' "
                    "--data-root '{}' 2>'{}'",
                    (_home / "config").string(), (ProgramDirectory() / "nuvaro-player").string(), _platform.ApiUrl(),
                    (_home / "data").string(), said.string())
            .c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << status << Files::ReadAll(said);
    EXPECT_THAT(Files::ReadAll(said),
                ::testing::HasSubstr("nuvaro-player: There is no display to open a window on. Set DISPLAY, or use "
                                     "--headless.\n"));
}

TEST_F(Journey, ALinkDuringTheFadeToTheScoreLosesNeitherTheResultNorTheScreen)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    const auto link = NewSession(R"({"userId": "3"})")["link"].ToText();
    Do("click text=Start scenario\n click text=Left\n click text=Finish\n link " + link);
    OpenScenario("Yard");
    Download();
    EXPECT_EQ(WaitForAttempts()[0]["userId"].ToText(), "1");
}

TEST_F(Journey, AStoppedRunAndItsRepeatAreTwoResults)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    Do(R"(click text=Start scenario
          wait text=Left
          pause
          resume
          click #control-close
          wait text=You have stopped playing.
          click #score-play-again
          click text=Left
          click text=Finish
          wait text=Well done.)");

    const auto attempts = WaitForAttempts(2);
    EXPECT_EQ(EventsOf(attempts[0]), "START ABORT");
    EXPECT_EQ(EventsOf(attempts[1]), "START CHOICE:left CHOICE:finish ENDING");
}

} // namespace

} // namespace ViviruZI::Testing
