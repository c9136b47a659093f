#pragma once

#include "Script/Launch/CommandLine.h"

#include <functional>
#include <map>
#include <memory>
#include <string>

namespace ViviruZI::DevTools {

/// One subcommand, in a file of its own. It runs in the real engine and takes all of the player's options.
///
///     const RegisterTool<Gallery> registration("gallery", "Shows every screen with sample data");
///
/// It is constructed before the engine starts, and destroyed as the engine quits, while the scene is still whole.
class Tool : public std::enable_shared_from_this<Tool> {
public:
    virtual ~Tool() = default;

    virtual void AddOptions(Script::CommandLine& /*commandLine*/) {}

    /// True for a tool that never shows anything: it runs as with `--headless`.
    virtual bool IsWindowless() const { return false; }
    /// True for a tool that works on the player's data, so that it takes the player's folders and sealing key.
    virtual bool SharesPlayerData() const { return false; }

    /// Builds the scene. Throw `Script::UsageError` for a bad value of an option.
    virtual void Start(const Script::LaunchOptions& options) = 0;
};

struct ToolEntry {
    std::string Summary;
    std::function<std::shared_ptr<Tool>()> Create;
};

std::map<std::string, ToolEntry>& RegisteredTools();

template <typename T>
struct RegisterTool {
    RegisterTool(const std::string& name, std::string summary)
    {
        RegisteredTools()[name] = {std::move(summary), [] { return std::make_shared<T>(); }};
    }
};

} // namespace ViviruZI::DevTools
