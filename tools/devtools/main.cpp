#include "Tool.h"

#include "Engine/Runtime/Runtime.h"
#include "Script/Launch/Program.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

std::map<std::string, ToolEntry>& RegisteredTools()
{
    static std::map<std::string, ToolEntry> tools;
    return tools;
}

namespace {

void ListTools()
{
    fmt::print("Usage: nuvaro-devtools TOOL [options]\n\nEach tool takes the player's options; see TOOL --help.\n\n");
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
    std::shared_ptr<Tool> tool = entry->second.Create();
    tool->AddOptions(commandLine);
    if (tool->SharesPlayerData())
        commandLine.ShareFoldersWith("nuvaro-player");
    if (tool->IsWindowless())
        arguments.insert(arguments.begin(), "--headless");
    Subscription quitting;
    return Script::RunProgram(commandLine, std::move(arguments),
                              [&tool, &quitting](const Script::LaunchOptions& options) {
                                  quitting = Engine::Runtime::Current().OnQuitting.Subscribe([&tool] { tool.reset(); });
                                  tool->Start(options);
                              });
}

} // namespace

} // namespace ViviruZI::DevTools

int main(int argc, char** argv)
{
    const std::string name = argc > 1 ? argv[1] : "--help";
    if (name != "--help" && name != "-h")
        return ViviruZI::DevTools::RunTool(name, {argv + 2, argv + argc});
    ViviruZI::DevTools::ListTools();
    return 0;
}
