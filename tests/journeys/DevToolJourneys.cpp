#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "journeys/Journey.h"

#include <fmt/format.h>

#include <map>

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
    std::string Log;
};

class DevTools : public Journey {
protected:
    /// `nuvaro-devtools smoke` on a data root of its own, until it ends by itself.
    Outcome RunSmoke(const std::string& folder, const std::string& code = {}) const;
};

Outcome DevTools::RunSmoke(const std::string& folder, const std::string& code) const
{
    const auto home = _home / folder;
    std::vector<std::string> arguments{"env",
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
    std::vector<char*> argv;
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::filesystem::create_directories(home);
    const auto logFile = home / "smoke.log";
    const int log = open(logFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t id = fork();
    if (id == 0) {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        dup2(log, STDOUT_FILENO);
        dup2(log, STDERR_FILENO);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    close(log);
    int status = 0;
    waitpid(id, &status, 0);
    return {WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status), Files::ReadAll(logFile)};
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

    // A wrong code fails the run, though the catalogue is still fetched.
    const auto refused = RunSmoke("refused", "999999");
    EXPECT_EQ(refused.ExitCode, 1);
    EXPECT_THAT(refused.Log, HasSubstr("[TEST] Code login failed: "));
    EXPECT_THAT(refused.Log, HasSubstr("[TEST] Fetched 1 courses:"));
    EXPECT_THAT(refused.Log, Not(HasSubstr("All tests passed")));
    EXPECT_THAT(refused.Log, HasSubstr("[TEST] === Failed: Code Login ==="));
}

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

} // namespace
} // namespace ViviruZI::Testing
