#pragma once

#include <chrono>

namespace ViviruZI::inline Core {

using namespace std::chrono_literals;

using Duration = std::chrono::steady_clock::duration;
using TimePoint = std::chrono::steady_clock::time_point;

constexpr Duration FromSeconds(double seconds)
{
    return std::chrono::round<Duration>(std::chrono::duration<double>(seconds));
}

constexpr double ToSeconds(Duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

/// A source of time. Any thread may read it.
class IClock {
public:
    virtual ~IClock() = default;
    virtual TimePoint Now() const = 0;
    virtual std::chrono::system_clock::time_point WallTime() const = 0;
};

/// The one clock that all time in the program comes from.
namespace Clock {

/// Never jumps; for measuring and waiting. For the calendar, see `DateTime::UtcNow`.
TimePoint Now();
std::chrono::system_clock::time_point WallTime();

/// Replaces the system's clock, or restores it when given null. Returns the clock that was in use. The tests' manual
/// clock goes in through it.
const IClock* Use(const IClock* clock);

} // namespace Clock

} // namespace ViviruZI::inline Core
