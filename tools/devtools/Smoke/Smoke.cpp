#include "BootstrapTestRunner.h"

#include "../LogCategories.h"
#include "Application/Bootstrap/AppBootstrap.h"
#include "Application/MainScene.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Scene/Node.h"
#include "Tool.h"

namespace ViviruZI::DevTools {
namespace {

/// The start-up of the platform layer and a smoke test of it, without a window. The exit status is the verdict: 0
/// when every step passed, 1 when one failed or the run did not finish. The report, the log's lines of the category
/// "TEST", goes to standard output as well, without the level's prefix; the rest of the log stays on standard error.
class Smoke : public Tool {
public:
    void AddOptions(Script::CommandLine& commandLine) override
    {
        commandLine.AddOption("--login-code-file", "FILE", _codeFile,
                              "Also signs in with the code in this file, which stays out of the log; without it, only "
                              "the demo sign-in");
        commandLine.Drop({"--internal-root", "--microphone", "LINK"});
    }

    bool IsWindowless() const override { return true; }
    bool GivesVerdict() const override { return true; }

    void Start(const Script::LaunchOptions& options) override
    {
        std::string code = ReadLoginCode();
        auto& bootstrap =
            Application::LoadBootstrap({options.SettingsFile, options.ServerUrl, options.ConfigDirectory});
        _reporting = Log::Listen([](Log::Level, const Log::Category& category, std::string_view line) {
            if (category.Name() != Logs::TEST.Name())
                return;
            const size_t afterLevel = line.find("] ");
            const auto report = afterLevel == std::string_view::npos ? line : line.substr(afterLevel + 2);
            fmt::print(stdout, "{}\n", report);
            std::fflush(stdout);
        });
        auto& runner = bootstrap.GetNode().Add<BootstrapTestRunner>(bootstrap, std::move(code));
        _finished = runner.Finished.Subscribe(
            [this](const std::vector<std::string>& failedSteps) { Finish(failedSteps.empty() ? 0 : 1); });
    }

private:
    std::string ReadLoginCode() const
    {
        if (_codeFile.empty())
            return {};
        std::error_code missing;
        if (!std::filesystem::is_regular_file(_codeFile, missing))
            throw Script::UsageError("There is no login code file " + _codeFile);
        return Trim(Files::ReadAll(_codeFile));
    }

    std::string _codeFile;
    Subscription _reporting;
    Subscription _finished;
};

const RegisterTool<Smoke> registration("smoke", "Signs in and fetches the catalogue without a window; fails on a step");

} // namespace
} // namespace ViviruZI::DevTools
