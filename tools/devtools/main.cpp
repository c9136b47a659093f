/*
 * Runs the tool that the first argument names, or lists those registered. RunTool creates the
 * tool, lets it shape the command line and hands over to RunProgram, whose callback launches it
 * inside the engine. The tool is released when the runtime quits, so its verdict is saved first
 * and weighed against the program's own status afterwards.
 */
#include "Tool.h"

#include "Engine/Runtime/Runtime.h"
#include "Script/Launch/Program.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

std::map<std::string, ToolEntry>& RegisteredTools()
{
    // Tools register from static objects in other files, whose order of construction is not fixed.
    // A local static is built on the first call, so the map exists for whichever comes first.
    static std::map<std::string, ToolEntry> tools;
    return tools;
}

void Tool::Launch(const Script::LaunchOptions& options)
{
    // Set before Start, because a tool may call Finish from there.
    _isScripted = !options.ScriptFile.empty();
    Start(options);
}

void Tool::Finish(int status)
{
    // The first verdict stands: a Finish(0) after a Fail leaves it at 1 and does not quit.
    if (_verdict)
        return;
    _verdict = status;
    if (!_isScripted)
        Engine::Runtime::Current().Quit(status);
}

void Tool::Fail()
{
    if (!_verdict)
        _verdict = 1;
}

namespace {

void ListTools()
{
    fmt::print("Usage: nuvaro-devtools TOOL [options]\n       nuvaro-devtools --version\n\n"
               "Each tool shows or tests one piece of the player alone; TOOL --help lists its options.\n\n");
    for (const auto& [name, entry] : RegisteredTools())
        fmt::print("  {:<18}{}\n", name, entry.Summary);
}

int RunTool(const std::string& name, std::vector<std::string> arguments)
{
    const auto entry = RegisteredTools().find(name);
    if (entry == RegisteredTools().end()) {
        fmt::print(stderr, "nuvaro-devtools: there is no tool '{}' (see --help)\n", name);
        return 2;
    }
    Script::CommandLine commandLine("nuvaro-devtools " + name, entry->second.Summary);
    // The tool goes with the runtime, and leaves its verdict behind.
    struct ToolRun {
        std::shared_ptr<Tool> Tool;
        std::optional<int> Verdict;
    };
    const auto run = std::make_shared<ToolRun>(ToolRun{.Tool = entry->second.Create()});
    if (run->Tool->IsWindowless())
        commandLine.RunHeadless();
    run->Tool->AddOptions(commandLine);
    if (run->Tool->SharesPlayerData())
        commandLine.ShareFoldersWith("nuvaro-player");
    // Asked now, because the tool is usually gone when RunProgram returns.
    const bool givesVerdict = run->Tool->GivesVerdict();
    bool started = false;
    Subscription quitting;
    int status = Script::RunProgram(commandLine, std::move(arguments), [&](const Script::LaunchOptions& options) {
        quitting = Engine::Runtime::Current().OnQuitting.Subscribe([run] {
            // The verdict must be copied before the reset, which may destroy the tool.
            run->Verdict = run->Tool->Verdict();
            run->Tool.reset();
        });
        started = true;
        run->Tool->Launch(options);
    });
    // A run that never launched the tool, or that failed by itself, keeps its own status whatever
    // the verdict.
    if (!started || status != 0)
        return status;
    if (run->Verdict)
        return *run->Verdict;
    if (givesVerdict) {
        fmt::print(stderr, "nuvaro-devtools {}: ended before its run did, so it has not passed\n", name);
        return 1;
    }
    return 0;
}

} // namespace

} // namespace ViviruZI::DevTools

int main(int argc, char** argv)
{
    const std::string name = argc > 1 ? argv[1] : "--help";
    if (name == "--version") {
        fmt::print("{}\n", ViviruZI::Script::CommandLine::VersionLine("nuvaro-devtools"));
        return 0;
    }
    if (name != "--help" && name != "-h")
        return ViviruZI::DevTools::RunTool(name, {argv + 2, argv + argc});
    ViviruZI::DevTools::ListTools();
    return 0;
}
