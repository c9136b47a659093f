/*
 * Lets code that knows only the `ILogger` interface write to `Log`; the adapter holds no state of
 * its own.
 */
#pragma once

#include "Data/Services/ILogger.h"

namespace ViviruZI::Platform {

/// `ILogger` over the program's log.
class ConsoleLoggerAdapter final : public ILogger {
public:
    void Log(LogLevel level, std::string_view message) override;
    void LogException(const std::exception& exception) override;
    void LogDiagnostic(std::string_view message) override;
};

} // namespace ViviruZI::Platform
