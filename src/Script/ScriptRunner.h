#pragma once

#include "Core/Async/Task.h"
#include "Script/FrameMeter.h"
#include "Script/LogWatcher.h"
#include "Script/ScriptSource.h"
#include "Toolkit/Text/TextBlock.h"

#include <functional>
#include <memory>
#include <optional>
#include <string_view>

namespace ViviruZI::Script {

/// Acts out a script on the running application, one command a line; docs/scripts.md lists them.
/// Make it before the application starts, so that "wait-log" misses nothing.
class ScriptRunner : public std::enable_shared_from_this<ScriptRunner> {
public:
    /// Takes what the script prints, a whole line at a time.
    using Writer = std::function<void(std::string_view)>;
    static void ToStandardOutput(std::string_view text);
    static void ToStandardError(std::string_view text);

    explicit ScriptRunner(ScriptSource source, Writer output = ToStandardOutput, Writer errors = ToStandardError);

    /// Ends by quitting the runtime: with 0, or with 1 once it has said why a command failed. Gives that code.
    Task<int> Run();

private:
    Task<> Execute(const std::string& line);
    Task<> WaitForLog(std::string text);

    ScriptSource _source;
    Writer _output;
    Writer _errors;
    LogWatcher _log;
    std::optional<FrameMeter> _meter;
    Toolkit::ShapingTally _shapedBefore;
};

} // namespace ViviruZI::Script
