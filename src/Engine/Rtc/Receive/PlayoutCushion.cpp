#include "Engine/Rtc/Receive/PlayoutCushion.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

/// Beyond the hold, for the time between a burst's arrival and the mixer's next take.
constexpr Duration Margin = std::chrono::milliseconds(20);
/// How long the path must be calm before the cushion shrinks, and how fast it shrinks then: 10 ms a second.
constexpr Duration CalmBeforeShrinking = std::chrono::seconds(5);
constexpr int ShrinkDivisor = 100;

} // namespace

void PlayoutCushion::Took(Duration missing, TimePoint now)
{
    const auto sinceLastTake = _lastTake == TimePoint{} ? Duration{} : now - _lastTake;
    _lastTake = now;
    if (missing > Duration{}) {
        _hold += missing;
        return;
    }
    if (_hold > Duration{}) {
        if (_hold <= LongestHold && _hold + Margin > _size) {
            _size = std::min(Most, _hold + Margin);
            _raised = now;
        }
        _hold = {};
    }
    if (_size > Duration{} && now - _raised > CalmBeforeShrinking)
        _size = std::max(Duration{}, _size - sinceLastTake / ShrinkDivisor);
}

} // namespace ViviruZI::Engine
