/*
 * Formats the coordinator's messages and passes them to Log under one fixed prefix. Info and
 * Warning take a format string with arguments, while Error takes a finished line, and all of them
 * go through Write, which adds the prefix.
 */
#pragma once

#include "Core/Log.h"

#include <string>

namespace ViviruZI::Platform {

/// The coordinator's lines in the log, each under its tag.
class CoordinatorLog {
public:
    template <class... Args>
    void Info(fmt::format_string<Args...> format, Args&&... args) const
    {
        Write(Log::Level::Info, fmt::format(format, std::forward<Args>(args)...));
    }

    template <class... Args>
    void Warning(fmt::format_string<Args...> format, Args&&... args) const
    {
        Write(Log::Level::Warning, fmt::format(format, std::forward<Args>(args)...));
    }

    void Error(std::string_view line) const { Write(Log::Level::Error, line); }

    // The tagged line comes first and the exception follows as a separate entry without the tag.
    void Error(std::string_view line, const std::exception& error) const
    {
        Error(line);
        Log::Exception(error);
    }

private:
    static void Write(Log::Level level, std::string_view line)
    {
        // The line is an argument here and not the format, so braces inside it are printed as they
        // stand.
        Log::Write(level, fmt::format("[Remote] Coordinator: {}", line));
    }
};

/// An id as the log shows it.
inline std::string IdOr(const std::string& id, const char* absent = "(none)")
{
    return id.empty() ? absent : id;
}

} // namespace ViviruZI::Platform
