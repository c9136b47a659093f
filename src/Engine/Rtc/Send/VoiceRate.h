#pragma once

#include <cstdint>
#include <optional>

namespace ViviruZI::Engine {

/// The rate at which the trainee's voice is encoded, steered by the far end's receiver reports of it. It starts at a
/// rate for speech, as browsers send it. Loss sustained over two seconds halves the way to the floor at each step, as
/// RFC 8083's circuit breaker asks of a sender whose path cannot carry what it sends; reports free of loss take it back
/// up in small steps. The share of loss reported also tells the encoder how much of each packet to spend on redundancy
/// for the one before (Opus's in-band FEC).
class VoiceRate {
public:
    static constexpr int Speech = 32000;
    /// Below this, speech is no longer understood.
    static constexpr int Least = 12000;
    /// The most loss told to the encoder, in percent: beyond it redundancy takes more than it gives.
    static constexpr int MostLossPercent = 30;

    /// What a report block (RFC 3550, section 6.4.1) says of our stream so far: the packets lost in all, and the
    /// highest sequence number received, extended by its wraps.
    struct Block {
        std::int32_t Lost = 0;
        std::uint32_t HighestSequence = 0;
    };

    struct Setting {
        int Bitrate = Speech;
        int LossPercent = 0;

        bool operator==(const Setting&) const = default;
    };

    /// Gives the encoder's new setting when it changes. The loss is weighed over what was sent since the last weighing,
    /// once that is enough to weigh: a stack may report twice in a moment, or early for feedback of its own, and a
    /// report over a handful of packets says nothing.
    std::optional<Setting> Report(const Block& block);

    const Setting& Current() const { return _setting; }

private:
    Setting _setting;
    std::optional<Block> _weighed;
    /// The packets sent over the weighings in a row that showed loss, or none.
    std::uint32_t _lossySent = 0;
    std::uint32_t _cleanSent = 0;
    /// The share lost over the last few weighings, in percent.
    int _smoothedLoss = 0;
};

} // namespace ViviruZI::Engine
