#include "Engine/Rtc/Receive/LossRuns.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

/// How far the decoder's time for its output may stray from the loss's: it counts samples, the jitter buffer the
/// packets' timestamps.
constexpr std::uint64_t Leeway = 5'000'000;
/// A packet's sound, where none has said how long it is.
constexpr std::uint64_t UsualPacket = 20'000'000;
/// How long the decoder takes after a loss to be back at the level of what it decodes: it rises from its concealment's
/// over the next two or three packets.
constexpr std::uint64_t Recovery = 60'000'000;

} // namespace

void LossRuns::Lost(std::uint64_t start, std::uint64_t duration)
{
    std::lock_guard lock(_lock);
    if (_pending)
        _madeUp.push_back(_pending->Start);
    _pending = Stretch{start, duration};
    _recovering.push_back({start, duration + Recovery});
}

void LossRuns::Came(std::uint64_t duration, bool carriesCopy)
{
    std::lock_guard lock(_lock);
    if (duration > 0)
        _packetDuration = duration;
    // The copy covers one packet: a longer stretch the jitter buffer gave up on at once is mostly made up.
    const auto packet = _packetDuration > 0 ? _packetDuration : UsualPacket;
    if (_pending && (!carriesCopy || _pending->Duration > packet + Leeway))
        _madeUp.push_back(_pending->Start);
    _pending.reset();
}

bool LossRuns::MadeUp(std::uint64_t start)
{
    std::lock_guard lock(_lock);
    // Marks that the output has passed will never be met.
    std::erase_if(_madeUp, [&](std::uint64_t mark) { return mark + Leeway < start; });
    const auto found = std::ranges::find_if(_madeUp, [&](std::uint64_t mark) { return mark <= start + Leeway; });
    if (found == _madeUp.end())
        return false;
    _madeUp.erase(found);
    return true;
}

bool LossRuns::AfterLoss(std::uint64_t start)
{
    std::lock_guard lock(_lock);
    std::erase_if(_recovering, [&](const Stretch& loss) { return loss.Start + loss.Duration + Leeway < start; });
    return std::ranges::any_of(_recovering, [&](const Stretch& loss) {
        return loss.Start <= start + Leeway && start < loss.Start + loss.Duration;
    });
}

} // namespace ViviruZI::Engine
