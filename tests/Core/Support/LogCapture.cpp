/*
 * Collects log lines through a listener that lives as long as the object. The listener and the
 * readers take the same lock, so lines may arrive from other threads while a test reads.
 */
#include "Core/Support/LogCapture.h"

namespace ViviruZI::Testing {

LogCapture::LogCapture()
    : _listening(Log::Listen([this](Log::Level level, const Log::Category&, std::string_view line) {
          const std::scoped_lock lock(_lock);
          _lines.emplace_back(level, line);
      }))
{
}

std::string LogCapture::Text() const
{
    const std::scoped_lock lock(_lock);
    std::string text;
    for (const auto& [level, line] : _lines)
        text += line + '\n';
    return text;
}

bool LogCapture::Contains(std::string_view part) const
{
    // Takes no lock itself: `Text` does, and a `std::mutex` must not be locked twice by one
    // thread.
    return Text().find(part) != std::string::npos;
}

std::vector<std::string> LogCapture::Lines(Log::Level wanted) const
{
    const std::scoped_lock lock(_lock);
    std::vector<std::string> lines;
    for (const auto& [level, line] : _lines) {
        if (level == wanted)
            lines.push_back(line);
    }
    return lines;
}

void LogCapture::Clear()
{
    const std::scoped_lock lock(_lock);
    _lines.clear();
}

} // namespace ViviruZI::Testing
