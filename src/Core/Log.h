#pragma once

#include "Core/Subscription.h"

#include <fmt/format.h>

#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

/// The program's log: one line a message, on standard error. Any thread may write to it.
namespace ViviruZI::inline Core::Log {

/// In rising order. A diagnostic line traces a fault in the field: it goes to the error channel without being an
/// error, and no level hides it.
enum class Level { Debug, Info, Warning, Error, Diagnostic };

/// What a line is about. The logger prints it after the level as the line's tag, an operator can choose a level for it
/// alone, and listeners filter by it. Its name is its identity: two values with one name are one category.
class Category {
public:
    /// How the name shows on the line: "[Name] ", "Name: ", or not at all (the message stands as it is).
    enum class Tag { Bracketed, Labelled, Hidden };

    constexpr explicit Category(std::string_view name, Tag tag = Tag::Bracketed) : _name(name), _tag(tag) {}
    /// A part of a bracketed category that names itself after the tag: "[Name] Part: ". It filters as the category.
    constexpr Category(std::string_view name, std::string_view part) : _name(name), _part(part), _tag(Tag::Bracketed) {}

    constexpr std::string_view Name() const { return _name; }
    constexpr std::string_view Part() const { return _part; }
    constexpr Tag Tagging() const { return _tag; }
    friend constexpr bool operator==(const Category& left, const Category& right) { return left._name == right._name; }

private:
    std::string_view _name; // literals: categories are constants
    std::string_view _part;
    Tag _tag;
};

/// "debug", "info", "warning" and "error": the names that an operator chooses a level by.
std::string_view NameOf(Level level);
std::optional<Level> ParseLevel(std::string_view name);

/// A level for every line, and levels for some categories that take precedence over it.
struct Levels {
    Level Default = Level::Info;
    std::map<std::string, Level, std::less<>> ByCategory;
};

/// "LEVEL" or "LEVEL,CATEGORY=LEVEL,…", e.g. "info,Anam=debug,Remote=warning"; a list of only CATEGORY=LEVEL keeps
/// `fallback` for the rest. Names of levels as `ParseLevel` takes them; category names as their tags show them.
std::optional<Levels> ParseLevels(std::string_view text, Level fallback = Level::Info);

/// Lines below the level are neither written nor passed to listeners. Info for all until a program chooses.
void SetLevel(Level level);
void SetLevels(const Levels& levels);
bool IsEnabled(Level level, const Category& category);

/// Writes "[ViviruZI][LEVEL] " and the category's tag before the message.
void Write(Level level, const Category& category, std::string_view message);

/// Receives every line that is written, prefix included, on the thread that wrote it.
using Listener = std::function<void(Level level, const Category& category, std::string_view line)>;
Subscription Listen(Listener listener);

/// Tests switch standard error off and show the lines of a failed test only.
void SetConsoleEnabled(bool enabled);

/// A session's id as lines at info level show it: its first six characters and "…", enough to follow one session
/// through the log and too little to join it. An id of six characters or fewer shows as "…" alone.
std::string ShortId(std::string_view id);

/// The message of any exception.
std::string Describe(const std::exception_ptr& error);

/// An error line with the exception's type and message.
void Exception(const Category& category, const std::exception& exception);

namespace Detail {
void WriteFormatted(Level level, const Category& category, fmt::string_view format, fmt::format_args args);
}

template <typename... Args>
void Debug(const Category& category, fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Debug, category, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Info(const Category& category, fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Info, category, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Warning(const Category& category, fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Warning, category, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Error(const Category& category, fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Error, category, format, fmt::make_format_args(args...));
}

template <typename... Args>
void Diagnostic(const Category& category, fmt::format_string<Args...> format, Args&&... args)
{
    Detail::WriteFormatted(Level::Diagnostic, category, format, fmt::make_format_args(args...));
}

} // namespace ViviruZI::inline Core::Log
