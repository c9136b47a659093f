#include "Engine/Rtc/Send/OneWayWatch.h"

#include <algorithm>

namespace ViviruZI::Engine {

bool OneWayWatch::Report(std::uint32_t highestSequence, std::uint64_t sent)
{
    // The highest sequence extended by its wraps only grows; a report that goes back is one that came late.
    if (_highest && highestSequence <= *_highest)
        return false;
    _highest = highestSequence;
    Arrived(sent);
    return true;
}

void OneWayWatch::Arrived(std::uint64_t sent)
{
    _armed = true;
    _sentAtArrival = std::max(_sentAtArrival, sent);
}

void OneWayWatch::Moved(std::uint64_t sent)
{
    if (_armed && sent > Limit - AfterMove)
        _sentAtArrival = std::max(_sentAtArrival, sent - (Limit - AfterMove));
}

bool OneWayWatch::OneWay(std::uint64_t sent) const
{
    return _armed && sent >= _sentAtArrival + Limit;
}

} // namespace ViviruZI::Engine
