#pragma once

#include "Script/Launch/CommandLine.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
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

    /// True for a tool whose run passes or fails, as a test's does. Until it has given its verdict with `Finish`, it
    /// has not passed, and the program's exit status is that verdict.
    virtual bool GivesVerdict() const { return false; }

    /// Builds the scene. Throw `Script::UsageError` for a bad value of an option.
    virtual void Start(const Script::LaunchOptions& options) = 0;

    /// Starts the tool, which a script may drive.
    void Launch(const Script::LaunchOptions& options);
    /// Nothing while the tool has not finished.
    std::optional<int> Verdict() const { return _verdict; }

protected:
    /// The tool's work is done, with 0 for passed. Without a script that ends the program; a script that drives the
    /// tool goes on to its own end, whose exit status is then the verdict unless a command of the script failed.
    void Finish(int status);
    /// A step has failed: the tool goes on, to show why, and the exit status will be 1.
    void Fail();

private:
    bool _isScripted = false;
    std::optional<int> _verdict;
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
