#include "Engine/Rtc/Send/OneWayWatch.h"

#include <algorithm>

namespace ViviruZI::Engine {

bool OneWayWatch::Report(std::uint32_t highestSequence, std::uint64_t sent)
{
    // The highest sequence extended by its wraps only grows; a report that goes back is one that came late.
    if (_highest && highestSequence <= *_highest)
        return false;
    _highest = highestSequence;
    _sentAtArrival = std::max(_sentAtArrival, sent);
    return true;
}

void OneWayWatch::Moved(std::uint64_t sent)
{
    if (_highest && sent > Limit - AfterMove)
        _sentAtArrival = std::max(_sentAtArrival, sent - (Limit - AfterMove));
}

bool OneWayWatch::OneWay(std::uint64_t sent) const
{
    return _highest && sent >= _sentAtArrival + Limit;
}

} // namespace ViviruZI::Engine
