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

/// The start of an Opus frame's range decoder (RFC 6716, section 4.1), as far as bits of even odds.
class RangeBits {
public:
    explicit RangeBits(std::span<const std::uint8_t> bytes) : _bytes(bytes)
    {
        _last = Next();
        _value = 127 - (_last >> 1);
        Normalise();
    }

    bool Bit()
    {
        const auto half = _range >> 1;
        const bool bit = _value < half;
        if (!bit)
            _value -= half;
        _range = bit ? half : _range - half;
        Normalise();
        return bit;
    }

private:
    std::uint8_t Next() { return _at < _bytes.size() ? _bytes[_at++] : 0; }

    void Normalise()
    {
        while (_range <= 1u << 23) {
            _range <<= 8;
            const auto byte = Next();
            const auto symbol = ((static_cast<std::uint32_t>(_last) << 8 | byte) >> 1) & 0xff;
            _last = byte;
            _value = ((_value << 8) + (255 - symbol)) & 0x7fffffff;
        }
    }

    std::span<const std::uint8_t> _bytes;
    std::size_t _at = 0;
    std::uint8_t _last = 0;
    std::uint32_t _range = 128;
    std::uint32_t _value = 0;
};

} // namespace

bool LossRuns::CarriesCopy(std::span<const std::uint8_t> packet)
{
    if (packet.empty() || !MayCarryCopy(packet[0]))
        return false;
    // Packets of more than one frame lay out their frames first.
    if ((packet[0] & 0x3) != 0)
        return true;
    const unsigned configuration = packet[0] >> 3;
    const unsigned channels = packet[0] & 0x4 ? 2 : 1;
    // SILK frames of 10 and 20 ms are one SILK frame, of 40 and 60 ms two and three; hybrid frames are 10 or 20 ms.
    const unsigned silkFrames = configuration < 12 ? std::max(1u, configuration % 4) : 1;
    RangeBits bits(packet.subspan(1));
    bool copy = false;
    for (unsigned channel = 0; channel < channels; ++channel) {
        for (unsigned frame = 0; frame < silkFrames; ++frame)
            bits.Bit(); // whether the frame is voice
        copy = bits.Bit() || copy;
    }
    return copy;
}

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
