/*
 * Gives services four log levels over a small virtual sink. A formatting overload renders its text
 * with fmt and passes it to the plain overload of the same level, which calls `Log`; an
 * implementation therefore overrides only the virtual methods.
 */
#pragma once

#include <exception>
#include <string_view>

#include <fmt/format.h>

namespace ViviruZI::inline Data {

enum class LogLevel { Debug, Info, Warning, Error };

/// Where services write their log lines. A logger never throws.
class ILogger {
public:
    virtual ~ILogger() = default;

    // The view may point at a temporary, as it does for formatted lines, so a sink that keeps the
    // message must copy it.
    virtual void Log(LogLevel level, std::string_view message) = 0;
    virtual void LogException(const std::exception& exception) = 0;
    /// A line for tracing faults in the field; it goes to the error channel without being an error.
    virtual void LogDiagnostic(std::string_view message) = 0;

    void LogDebug(std::string_view message) { Log(LogLevel::Debug, message); }
    void LogInfo(std::string_view message) { Log(LogLevel::Info, message); }
    void LogWarning(std::string_view message) { Log(LogLevel::Warning, message); }
    void LogError(std::string_view message) { Log(LogLevel::Error, message); }

    // At least one argument is required, so a call with text alone takes the plain overload and
    // its braces are logged as they stand.
    template <class First, class... Rest>
    void LogDebug(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest)
    {
        // Formatting happens before `Log` sees the level, so a sink that drops debug lines does
        // not save that cost.
        LogDebug(fmt::format(format, first, rest...));
    }

    template <class First, class... Rest>
    void LogInfo(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest)
    {
        LogInfo(fmt::format(format, first, rest...));
    }

    template <class First, class... Rest>
    void LogWarning(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest)
    {
        LogWarning(fmt::format(format, first, rest...));
    }

    template <class First, class... Rest>
    void LogError(fmt::format_string<const First&, const Rest&...> format, const First& first, const Rest&... rest)
    {
        LogError(fmt::format(format, first, rest...));
    }
};

} // namespace ViviruZI::inline Data
