#pragma once

#include "Core/Required.h"
#include "Data/Services/ILogger.h"

#include <memory>

namespace ViviruZI::Platform {

/// The application's logger. It only forwards, because crash reporting picks the lines up from the log itself.
class CrashReportLoggerAdapter final : public ILogger {
public:
    explicit CrashReportLoggerAdapter(std::shared_ptr<ILogger> inner) : _inner(Required(std::move(inner), "inner")) {}

    void Log(LogLevel level, std::string_view message) override
    {
        if (level >= LogLevel::Debug && level <= LogLevel::Error)
            _inner->Log(level, message);
    }

    void LogException(const std::exception& exception) override { _inner->LogException(exception); }
    void LogDiagnostic(std::string_view message) override { _inner->LogDiagnostic(message); }

private:
    std::shared_ptr<ILogger> _inner;
};

} // namespace ViviruZI::Platform
