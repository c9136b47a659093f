#pragma once

#include "Core/Subscription.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/// The program's log: one line a message, on standard error. Any thread may write to it.
namespace ViviruZI::inline Core::Log {

/// In rising order. A diagnostic line traces a fault in the field: it goes to the error channel without being an
/// error, and no level hides it.
enum class Level { Debug, Info, Warning, Error, Diagnostic };

/// "debug", "info", "warning" and "error": the names that an operator chooses a level by.
std::string_view NameOf(Level level);
std::optional<Level> ParseLevel(std::string_view name);

/// Lines below `level` are neither written nor passed to listeners. Info until a program chooses.
void SetLevel(Level level);
bool IsEnabled(Level level);

/// Writes "[ViviruZI][LEVEL] message".
void Write(Level level, std::string_view message);

/// Receives every line that is written, prefix included, on the thread that wrote it.
using Listener = std::function<void(Level level, std::string_view line)>;
Subscription Listen(Listener listener);

/// Tests switch standard error off and show the lines of a failed test only.
void SetConsoleEnabled(bool enabled);

/// The message of any exception.
std::string Describe(const std::exception_ptr& error);

/// An error line with the exception's type and message.
void Exception(const std::exception& exception);

namespace Detail {
void WriteFormatted(Level level, fmt::string_view format, fmt::format_args args);
}

template <typename... Args>
void Debug(fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Debug, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Info(fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Info, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Warning(fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Warning, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Error(fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Error, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Diagnostic(fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Diagnostic, format, fmt::make_format_args(args...));
}

} // namespace ViviruZI::inline Core::Log
