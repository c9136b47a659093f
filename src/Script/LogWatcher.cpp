/*
 * Copies each log line into memory under a lock and answers searches from there, with a separate
 * reading position for each text searched for.
 */
#include "Script/LogWatcher.h"

#include "Core/Log.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::Script {

LogWatcher::LogWatcher()
    : _listening(Log::Listen([this](Log::Level, const Log::Category&, std::string_view line) {
          const std::scoped_lock lock(_lock);
          _lines.emplace_back(line);
      }))
{
}

bool LogWatcher::TakeLineWith(const std::string& text)
{
    const std::scoped_lock lock(_lock);
    // The position is kept by reference and moves past each line looked at, so a match is given
    // once. With the lines "a", "b", "a", three calls for "a" give true, true, false.
    for (std::size_t& next = _nextLineByText[text]; next < _lines.size();)
        if (Contains(_lines[next++], text))
            return true;
    return false;
}

} // namespace ViviruZI::Script
