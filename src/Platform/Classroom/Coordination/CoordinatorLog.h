#pragma once

#include "Data/Services/ILogger.h"

#include <memory>
#include <string>

namespace ViviruZI::Platform {

/// The coordinator's lines in the log, each under its tag.
class CoordinatorLog {
public:
    explicit CoordinatorLog(std::shared_ptr<ILogger> logger) : _logger(std::move(logger)) {}

    template <class... Args>
    void Info(fmt::format_string<Args...> format, Args&&... args) const
    {
        Write(LogLevel::Info, fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    void Warning(fmt::format_string<Args...> format, Args&&... args) const
    {
        Write(LogLevel::Warning, fmt::format(format, std::forward<Args>(args)...));
    }

    void Error(std::string_view line) const { Write(LogLevel::Error, line); }

    void Error(std::string_view line, const std::exception& error) const
    {
        Error(line);
        _logger->LogException(error);
    }

private:
    void Write(LogLevel level, std::string_view line) const
    {
        _logger->Log(level, fmt::format("[Remote] Coordinator: {}", line));
    }

    std::shared_ptr<ILogger> _logger;
};

/// An id as the log shows it.
inline std::string IdOr(const std::string& id, const char* absent = "(none)")
{
    return id.empty() ? absent : id;
}

} // namespace ViviruZI::Platform
