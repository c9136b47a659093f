#pragma once

#include "Core/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// Everything that is logged while it lives.
class LogCapture {
public:
    LogCapture();

    /// All lines, each ended by a line break.
    std::string Text() const;
    bool Contains(std::string_view part) const;
    std::vector<std::string> Lines(Log::Level level) const;
    std::vector<std::string> Errors() const { return Lines(Log::Level::Error); }
    std::vector<std::string> Warnings() const { return Lines(Log::Level::Warning); }
    void Clear();

private:
    mutable std::mutex _lock;
    std::vector<std::pair<Log::Level, std::string>> _lines; // guarded by _lock
    Subscription _listening;
};

} // namespace ViviruZI::Testing
