/*
 * Sums consecutive oversized pieces in one counter, which a fitting message or the close reports
 * and resets.
 */
#include "Engine/Rtc/OversizedMessages.h"

#include <utility>

namespace ViviruZI::Engine {

OversizedMessages::Seen OversizedMessages::Received(std::size_t size)
{
    Seen seen;
    if (size > Largest) {
        // Zero means no run is open, so only the first piece sets this.
        seen.Began = _dropped == 0;
        _dropped += size;
        return seen;
    }
    if (_dropped > 0)
        seen.EndedAfter = std::exchange(_dropped, 0);
    return seen;
}

std::optional<std::size_t> OversizedMessages::Closed()
{
    if (_dropped == 0)
        return std::nullopt;
    // Zeroed here, so a second call reports nothing.
    return std::exchange(_dropped, 0);
}

} // namespace ViviruZI::Engine
