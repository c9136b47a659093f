#pragma once

#include "Core/Async/Task.h"
#include "Script/FrameMeter.h"
#include "Script/LogWatcher.h"
#include "Script/ScriptSource.h"

#include <iostream>
#include <memory>
#include <optional>

namespace ViviruZI::Script {

/// Acts out a script on the running application, one command a line; docs/scripts.md lists them.
/// Make it before the application starts, so that "wait-log" misses nothing.
class ScriptRunner : public std::enable_shared_from_this<ScriptRunner> {
public:
    explicit ScriptRunner(ScriptSource source, std::ostream& output = std::cout, std::ostream& errors = std::cerr);

    /// Ends by quitting the runtime: with 0, or with 1 once it has said why a command failed. Gives that code.
    Task<int> Run();

private:
    Task<> Execute(const std::string& line);
    Task<> WaitForLog(std::string text);

    ScriptSource _source;
    std::ostream& _output;
    std::ostream& _errors;
    LogWatcher _log;
    std::optional<FrameMeter> _meter;
};

} // namespace ViviruZI::Script
