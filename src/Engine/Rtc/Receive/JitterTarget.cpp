#include "Engine/Rtc/Receive/JitterTarget.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

using Milliseconds = JitterTarget::Milliseconds;

// The interarrival jitter is the mean deviation of the transit time from one packet to the next; the spread of the
// transit times, which is what the wait must cover, is about three times that for the delays of a loaded path.
constexpr int JitterToSpread = 3;
/// Beyond the spread, for the time between a packet's arrival and the buffer's check of it.
constexpr Milliseconds Margin{20};
/// A packet that came too late shows the wait too short whatever the jitter says: it grows by a quarter, and at least
/// by this much.
constexpr Milliseconds LateStep{20};
/// How long the path must be calm before the wait falls, and how fast it falls then.
constexpr Milliseconds CalmBeforeFalling{5000};
constexpr int FallPerSecondMs = 10;

} // namespace

Milliseconds JitterTarget::Update(Milliseconds jitter, std::uint64_t late, Milliseconds elapsed)
{
    auto needed = std::max(Least, JitterToSpread * jitter + Margin);
    if (late > 0)
        needed = std::max(needed, _wait + std::max(LateStep, _wait / 4));
    needed = std::min(needed, Most);
    if (needed > _wait) {
        _wait = needed;
        _calm = Milliseconds{0};
        return _wait;
    }
    _calm += elapsed;
    if (_calm > CalmBeforeFalling) {
        const Milliseconds fall{FallPerSecondMs * elapsed.count() / 1000};
        _wait = std::max(needed, _wait - fall);
    }
    return _wait;
}

} // namespace ViviruZI::Engine
