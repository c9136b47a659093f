#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "journeys/Journey.h"

#include <fmt/format.h>

#include <map>
#include <optional>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace ViviruZI::Testing {
namespace {

using testing::HasSubstr;
using testing::Not;

struct Outcome {
    int ExitCode = -1;
    /// Standard error, then standard output.
    std::string Log;
    std::string StandardOutput;
};

class DevTools : public Journey {
protected:
    /// `nuvaro-devtools smoke` on a data root of its own, until it ends by itself; with `script`, driven by it.
    Outcome RunSmoke(const std::string& folder, const std::string& code = {},
                     const std::optional<std::string>& script = std::nullopt) const;

    /// The status line of the platform test screen.
    std::string StatusLine();
    /// The buttons that a scenario row of the platform test screen shows.
    std::vector<std::string> RowButtons(const std::string& scenario);
    void SignOut() { Do("click text=Sign Out\n wait text=Please log in"); }
};

/// The texts of the displayed elements of a type below `node`.
void CollectTexts(const JsonValue& node, const std::string& type, std::vector<std::string>& texts)
{
    if (node["type"].ToText() == type)
        texts.push_back(node["text"].ToText());
    for (const auto& child : node["children"].AsArray())
        CollectTexts(child, type, texts);
}

/// The first scenario row below `node` whose labels include `scenario`.
const JsonValue* FindRow(const JsonValue& node, const std::string& scenario)
{
    const auto& classes = node["classes"].AsArray();
    if (std::ranges::find(classes, JsonValue("scenario-row")) != classes.end()) {
        std::vector<std::string> labels;
        CollectTexts(node, "Label", labels);
        return std::ranges::find(labels, scenario) != labels.end() ? &node : nullptr;
    }
    for (const auto& child : node["children"].AsArray())
        if (const auto* row = FindRow(child, scenario))
            return row;
    return nullptr;
}

const JsonValue* FindNamed(const JsonValue& node, const std::string& name)
{
    if (node["name"].ToText() == name)
        return &node;
    for (const auto& child : node["children"].AsArray())
        if (const auto* found = FindNamed(child, name))
            return found;
    return nullptr;
}

std::string DevTools::StatusLine()
{
    const auto tree = Tree();
    for (const auto& root : tree.AsArray())
        if (const auto* status = FindNamed(root, "test-status"))
            return status->operator[]("text").ToText();
    return {};
}

std::vector<std::string> DevTools::RowButtons(const std::string& scenario)
{
    const auto tree = Tree();
    for (const auto& root : tree.AsArray())
        if (const auto* row = FindRow(root, scenario)) {
            std::vector<std::string> buttons;
            CollectTexts(*row, "Button", buttons);
            return buttons;
        }
    ADD_FAILURE() << "No row shows " << scenario;
    return {};
}

Outcome DevTools::RunSmoke(const std::string& folder, const std::string& code,
                           const std::optional<std::string>& script) const
{
    const auto home = _home / folder;
    std::vector<std::string> arguments{"env",
                                       "NUVARO_LOG_LEVEL=debug",
                                       "XDG_CONFIG_HOME=" + (home / "config").string(),
                                       ProgramDirectory() / "nuvaro-devtools",
                                       "smoke",
                                       "--server",
                                       _platform.ApiUrl(),
                                       "--data-root",
                                       home / "data"};
    if (!code.empty()) {
        _home.Write(folder + "/code", code);
        arguments.insert(arguments.end(), {"--login-code-file", home / "code"});
    }
    if (script) {
        _home.Write(folder + "/script", *script);
        arguments.insert(arguments.end(), {"--script", home / "script"});
    }
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::filesystem::create_directories(home);
    const auto logFile = home / "smoke.log";
    const auto outputFile = home / "smoke.out";
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int output = open(outputFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t id = fork();
    if (id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(output, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(log);
    close(output);
    int status = 0;
    waitpid(id, &status, 0);
    const std::string standardOutput = Files::ReadAll(outputFile);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Files::ReadAll(logFile) + standardOutput,
            standardOutput};
}

TEST_F(DevTools, TheSmokeTestPassesAndKeepsTheCodeOutOfTheLog)
{
    const auto passed = RunSmoke("passed", "123456");
    EXPECT_EQ(passed.ExitCode, 0) << passed.Log;
    EXPECT_THAT(passed.Log, HasSubstr("[TEST] Demo login OK — AccessMode: Permanent"));
    EXPECT_THAT(passed.Log, HasSubstr("[TEST] === Starting Code Login (***) ==="));
    EXPECT_THAT(passed.Log, HasSubstr("  - User: Robin"));
    EXPECT_THAT(passed.Log, HasSubstr("  - Hall (id=101, draftId=1)"));
    EXPECT_THAT(passed.Log, HasSubstr("[TEST] Fetched 1 courses:"));
    EXPECT_THAT(passed.Log, HasSubstr("[TEST] === All tests passed ==="));
    EXPECT_THAT(passed.Log, Not(HasSubstr("123456")));
    // The report is on standard output, line by line as the log has it but for the level's prefix, and with no
    // e-mail address.
    EXPECT_THAT(passed.StandardOutput, HasSubstr("\n[TEST] === All tests passed ===\n"));
    EXPECT_THAT(passed.StandardOutput, HasSubstr("\n  - User: Robin"));
    EXPECT_THAT(passed.StandardOutput, Not(HasSubstr("[ViviruZI]")));
    EXPECT_THAT(passed.StandardOutput, Not(HasSubstr("robin@")));

    // A wrong code fails the run, though the catalogue is still fetched.
    const auto refused = RunSmoke("refused", "999999");
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_THAT(refused.Log, HasSubstr("[TEST] Code login failed: "));
    EXPECT_THAT(refused.Log, HasSubstr("[TEST] Fetched 1 courses:"));
    EXPECT_THAT(refused.Log, Not(HasSubstr("All tests passed")));
    EXPECT_THAT(refused.Log, HasSubstr("[TEST] === Failed: Code Login ==="));
}

TEST_F(DevTools, TheSmokeTestsExitStatusIsItsVerdictAlsoUnderAScript)
{
    // A script that ends first has not let the run finish, which therefore has not passed.
    const auto unfinished = RunSmoke("unfinished", "123456", "");
    EXPECT_EQ(unfinished.ExitCode, 1) << unfinished.Log;
    EXPECT_THAT(unfinished.Log, HasSubstr("ended before its run did"));

    const auto passed = RunSmoke("scripted", "123456", "wait-log [TEST] === All tests passed ===\n echo seen\n");
    EXPECT_EQ(passed.ExitCode, 0) << passed.Log;
    EXPECT_THAT(passed.Log, HasSubstr("seen"));

    // The script goes on after a failed step, and still the run fails.
    const auto refused =
        RunSmoke("scripted-refused", "999999", "wait-log [TEST] === Failed: Code Login ===\n echo seen\n");
    EXPECT_EQ(refused.ExitCode, 1) << refused.Log;
    EXPECT_THAT(refused.Log, HasSubstr("seen"));
}

class Migrate : public DevTools, public ::testing::WithParamInterface<const char*> {};

// Consent by touch or by the controller's ray, and the script goes on after the move, to its own end.
TEST_P(Migrate, TheFullMoveTakesEveryFileAndTheScriptOnToItsEnd)
{
    _home.Write("internal/Scenarios/S1/a.mp4", "a");
    _home.Write("internal/Context/token.json", "t");
    _home.Write("internal/highscores.json", "h");
    StartTool("migrate", GetParam(), {"--internal-root", _home / "internal"});
    Do("click text=Proceed with the migration\n wait-log RunAsync DONE: moved=3, errors=0\n sleep 0.5\n echo done");
    EXPECT_EQ(Files::ReadAll(_home / "data/Scenarios/S1/a.mp4"), "a");
    EXPECT_EQ(Files::ReadAll(_home / "data/Context/token.json"), "t");
    EXPECT_EQ(Files::ReadAll(_home / "data/highscores.json"), "h");
    EXPECT_FALSE(Files::Exists(_home / "internal/highscores.json"));
}

INSTANTIATE_TEST_SUITE_P(Devices, Migrate, testing::Values("phone", "quest"));

TEST_F(DevTools, TheSmokeTestNamesTheStepWhoseRequestFails)
{
    const std::map<std::string, std::string> steps{
        {"CreateTokenWithDemo", "Demo Login"}, {"CreateTokenWithCode", "Code Login"},
        {"CurrentSession", "Code Login"},      {"CreateTokenWithLoginSession", "Code Login"},
        {"CurrentUser", "Code Login"},         {"Scenarios", "Fetching Scenarios"},
        {"Clients", "Fetching Clients"},       {"Courses", "Fetching Courses"}};
    ASSERT_EQ(RunSmoke("passed", "123456").ExitCode, 0);
    std::vector<std::string> operations;
    const auto requests = Admin("requests");
    for (const auto& request : requests.AsArray())
        if (const auto operation = request["operation"].ToText(); !operation.empty())
            operations.push_back(operation);
    ASSERT_FALSE(operations.empty());

    for (std::size_t index = 0; index < operations.size(); ++index) {
        const auto& operation = operations[index];
        ASSERT_TRUE(steps.contains(operation)) << "The smoke test has a new request: " << operation;
        const auto earlier = std::count(operations.begin(), operations.begin() + static_cast<long>(index), operation);
        _platform.Post("faults", fmt::format(R"({{"operation": "{}", "skip": {}, "count": 1, "type": "error"}})",
                                             operation, earlier));
        const auto outcome = RunSmoke(fmt::format("run{}", index), "123456");
        _platform.Delete("faults");
        EXPECT_EQ(outcome.ExitCode, 1) << operation;
        EXPECT_THAT(outcome.Log, HasSubstr(fmt::format("[TEST] === Failed: {} ===", steps.at(operation))))
            << outcome.Log;
        EXPECT_THAT(outcome.Log, Not(HasSubstr("All tests passed"))) << operation;
    }
}

TEST_F(DevTools, ThePlatformTestScreenSignsInByEveryRoad)
{
    StartTool("platform-ui");
    Do("click text=Demo Login\n wait text=Loaded 2 scenarios, 1 courses");
    SignOut();
    Do("click text=Anonymous Login (App)\n wait text=Loaded 2 scenarios, 1 courses");
    SignOut();
    Do("click #code-field\n type 123456\n click text=Login with Code\n wait text=Loaded 2 scenarios, 1 courses");
    SignOut();

    // A registration that an administrator has to confirm, as a group device, and then one of its members.
    const auto code = NewSession(R"({"type": "DEVICE_REGISTRATION", "confirmationRequired": true})")["code"].ToText();
    Do(fmt::format("click #code-field\n type {}\n click text=Login with Code\n"
                   "wait text=Authenticating (code: ******)...",
                   code));
    _platform.Post("sessions/latest/confirm");
    Do(R"(wait text=Device Registration Complete
          wait text=GROUP: Select a user to continue
          click text=Select User
          wait text=--- Morning shift ---
          click text=Robin Vermeer
          wait text=Loaded 2 scenarios, 1 courses)");
    Do("click text=Sign Out\n wait text=Returning to group selection...\n wait text=Select User");

    // The device service's poll brings what an administrator changes.
    _platform.Post("devices/latest", R"({"registration": "REGISTERED_TRAINEE"})");
    Do("wait text=TRAINEE mode — please log in\n wait text=Login with Code");
    ExpectErrorsAbout("Shared-device DISCONNECTED");
    _platform.Post("devices/latest/deregister");
    Do("wait text=Device de-registered, please log in\n wait text=Login with Code");
}

TEST_F(DevTools, ThePlatformTestScreensButtonsFollowTheDownloadQueue)
{
    StartTool("platform-ui");
    Do("click text=Demo Login\n wait text=Loaded 2 scenarios, 1 courses\n click text=Scenarios");
    EXPECT_THAT(RowButtons("Hall"), testing::ElementsAre("Download"));
    Do("click text=Download\n wait text=Download completed: 1");
    EXPECT_THAT(RowButtons("Hall"), testing::ElementsAre("Delete"));

    // Yard's download hangs until it is cancelled.
    _platform.Post("faults", R"({"file": "Yard/room.png", "type": "hang"})");
    Do("click text=Download\n wait text=Status: Downloading (0/2 files)");
    EXPECT_THAT(RowButtons("Yard"), testing::ElementsAre("Cancel"));
    Do("click text=Cancel\n wait text=Download cancelled");
    EXPECT_THAT(RowButtons("Yard"), testing::ElementsAre("Download"));
    _platform.Delete("faults");

    // A failed download offers a retry, which starts it afresh.
    ExpectErrorsAbout("Download failed");
    _platform.Post("faults", R"({"file": "Yard/room.png", "type": "status", "status": 404})");
    Do("click text=Download\n wait text=Retry");
    EXPECT_THAT(RowButtons("Yard"), testing::ElementsAre("Retry"));
    _platform.Delete("faults");
    Do("click text=Retry\n wait text=Download completed: 2");
    EXPECT_THAT(RowButtons("Yard"), testing::ElementsAre("Delete"));

    // A republished scenario is found by Check Updates and downloaded again whole. The content poller may find it
    // first, and then Check Updates has no change left to report: either way the row offers the update.
    _platform.Post("scenarios/1/republish");
    Do("click text=Check Updates\n wait text=Status: Downloaded (Update available)");
    EXPECT_THAT(RowButtons("Hall"), testing::ElementsAre("Update", "Delete"));
    Do("click text=Update\n wait text=Download completed: 1");
    EXPECT_THAT(RowButtons("Hall"), testing::ElementsAre("Delete"));

    Do("click text=Delete\n wait text=Scenario deleted");
    EXPECT_THAT(RowButtons("Hall"), testing::ElementsAre("Download"));
    EXPECT_THAT(MediaFiles("1"), testing::IsEmpty());

    // The queue refuses a download while offline: the row and the status line both say so. The platform still
    // answers the catalogue, so that the refusal is the queue's own.
    _platform.Post("faults", R"({"path": "/", "type": "drop"})");
    Do("wait text=● Offline\n click text=Download\n wait text=Download failed: Cannot download while offline");
    Do("sleep 0.5");
    EXPECT_EQ(StatusLine(), "Download failed: Cannot download while offline");
    EXPECT_THAT(RowButtons("Hall"), testing::ElementsAre("Retry"));
    Do("wait text=Status: Failed (Cannot download while offline)");
    _platform.Delete("faults");
    Do("wait text=● Online");
}

TEST_F(DevTools, TheAttemptQueueListsRunsPlayedOfflineAndDeliversThemWhenTold)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    Do("offline\n wait #offline-banner");
    Play();
    LeaveRun();
    OpenScenario();
    Play("Right");
    Quit();

    // The platform refuses them at first, so that they wait in the queue, and refuses to renew their tokens: a renewal
    // that the queue's own retries began would otherwise land just after the tokens are aged, and take their place.
    ExpectErrorsAbout("Refused");
    _platform.Post("faults", R"({"operation": "RecordAttempt", "type": "error", "message": "Refused"})");
    _platform.Post("faults", R"({"operation": "RefreshToken", "type": "error", "message": "Refused"})");
    StartTool("attempt-queue", "quest");
    Do("wait text=2 waiting\n click text=Expire tokens\n wait-log [AttemptQueueDiag] DEBUG: aged 2 queued access "
       "token(s)");
    // The list is drawn again once the queue has been read back.
    const auto expiredRows = [&] {
        std::vector<std::string> rows;
        const auto tree = Tree();
        for (const auto& root : tree.AsArray())
            CollectTexts(root, "Label", rows);
        return std::ranges::count_if(
            rows, [](const auto& text) { return text.starts_with("scenarios 101   access EXPIRED"); });
    };
    WaitFor([&] { return expiredRows() == 2; });
    // Nothing on the disk gives the queued tokens away.
    for (const auto& file : std::filesystem::recursive_directory_iterator(_home / "data"))
        if (file.is_regular_file()) {
            EXPECT_THAT(Files::ReadAll(file.path()), Not(HasSubstr("accessToken"))) << file.path();
        }

    _platform.Delete("faults");
    Do("click text=Flush now\n wait text=queue is EMPTY — everything played has reached the backend");
    const auto attempts = WaitForAttempts(2);
    EXPECT_EQ(attempts[0]["userId"].ToText(), "1");
    const auto requests = Admin("requests");
    EXPECT_TRUE(std::ranges::any_of(
        requests.AsArray(), [](const auto& request) { return request["operation"].ToText() == "RefreshToken"; }));
}

TEST_F(DevTools, TheRemoteDebugPanelFollowsTheClassStreamAndStartsAndStopsIt)
{
    StartTool("remote-debug", "quest");
    EnterCode("700006");
    Do("click #continue-button");
    SignIn();
    Do("wait text=Remote Debug\n wait text=session: —");
    _platform.Post("devices/latest/cohort", R"({"name": "Room 2", "recordingEnabled": true})");

    // The service's own ids, as the panel shows them.
    const auto streamDevice = [this] {
        JsonValue device;
        WaitFor([&] {
            const auto devices = Admin("stream-devices");
            if (devices.AsArray().empty())
                return false;
            device = devices.AsArray().front();
            return true;
        });
        return device;
    };
    const auto session = streamDevice()["sessionId"].ToText();
    Do(fmt::format("wait text=session: {}", session));

    Do("click text=Start Stream\n wait-log DebugStartStream — streaming on");
    WaitFor([&] { return streamDevice()["streaming"].AsBool(); });
    // A stream of its own records nothing; a scenario's does.
    EXPECT_TRUE(streamDevice()["recordingId"].IsNull());
    Do("wait text=recording: —\n wait text=[Remote] Coordinator: DebugStartStream — streaming on");

    Do("click text=Stop Stream\n wait-log DebugStopStream — streaming off");
    WaitFor([&] { return !streamDevice()["streaming"].AsBool(); });
    Do(fmt::format("wait text=session: {}", session));
    Do("click text=Clear\n wait-gone text=[Remote] Coordinator: DebugStartStream — streaming on");
}

} // namespace
} // namespace ViviruZI::Testing
