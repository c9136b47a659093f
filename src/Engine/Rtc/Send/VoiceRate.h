#pragma once

#include <cstdint>
#include <optional>

namespace ViviruZI::Engine {

/// The rate at which the trainee's voice goes on the wire, steered by the far end's receiver reports of it: the
/// encoder's rate, its redundancy and the headers of each packet together. It starts at a rate for speech in 20 ms
/// packets, as browsers send it. Loss sustained over two seconds halves the way to the floor at each step, as RFC
/// 8083's circuit breaker asks of a sender whose path cannot carry what it sends, and never leaves more than the path
/// was seen to deliver (a path that delivered less than the least we send was down, not narrow, and sets no such
/// bound); reports free of loss take it back up in small steps, short of what lost before. Where the
/// headers of 20 ms packets would take most of what fits, packets grow to 40 and 60 ms, so that fewer headers leave
/// room for the voice. The share of loss reported also tells the encoder how much of each packet to spend on
/// redundancy for the one before (Opus's in-band FEC), which comes out of the encoder's rate, not on top of it. A far
/// end may take no packets longer than it says (`Limit`): they then stay within that.
class VoiceRate {
public:
    static constexpr int Speech = 32000;
    /// Below this, speech is no longer understood.
    static constexpr int Least = 12000;
    /// The most loss told to the encoder, in percent: beyond it redundancy takes more than it gives.
    static constexpr int MostLossPercent = 30;
    /// What each packet carries besides the encoder's bytes: Ethernet, IP, UDP, RTP with its extensions for the mid
    /// and the transport-wide sequence number, and SRTP's tag. Over IPv6; over IPv4 it is 20 bytes less, which errs
    /// towards fitting.
    static constexpr int HeaderBytes = 100;

    /// What a report block (RFC 3550, section 6.4.1) says of our stream so far: the packets lost in all, and the
    /// highest sequence number received, extended by its wraps.
    struct Block {
        std::int32_t Lost = 0;
        std::uint32_t HighestSequence = 0;
    };

    struct Setting {
        int Bitrate = Speech;
        int LossPercent = 0;
        /// The length of the voice in each packet.
        int PacketMs = 20;

        /// What the voice takes on the wire, in bit/s.
        int Wire() const { return Bitrate + WireOfHeaders(PacketMs); }

        bool operator==(const Setting&) const = default;
    };

    /// The rate that the headers of packets of `packetMs` take.
    static constexpr int WireOfHeaders(int packetMs) { return HeaderBytes * 8 * 1000 / packetMs; }

    /// Gives the encoder's new setting when it changes. The loss is weighed over what was sent since the last weighing,
    /// once that is enough to weigh: a stack may report twice in a moment, or early for feedback of its own, and a
    /// report over a handful of packets says nothing.
    std::optional<Setting> Report(const Block& block);
    /// The same from the far end's transport-wide feedback on each packet (`FeedbackTally`), which comes many times a
    /// second where a browser reports on a voice every 2.5 to 7.5 s, and one report lost leaves the rate where it was
    /// for up to 15 s. Once feedback comes it steers alone; where it stops for two reports in a row, the reports steer
    /// again.
    std::optional<Setting> Feedback(const Block& block);

    /// The far end takes no packets that carry more than `longestMs` of the voice: from now on they carry the longest
    /// of 60, 40 and 20 ms that fits, or 10 ms below that. Gives the new setting when it changes.
    std::optional<Setting> Limit(int longestMs);

    const Setting& Current() const { return _setting; }

private:
    /// The encoder's setting for a rate on the wire.
    Setting For(int wire, int lossPercent) const;
    /// The current setting from `_wire` and the loss; the new one, if it changed.
    std::optional<Setting> Steer(int lossPercent);
    /// Weighs what a report or feedback says since the last weighing.
    std::optional<Setting> Weigh(const Block& block);

    Setting _setting;
    /// The rate on the wire that is steered.
    int _wire = _setting.Wire();
    /// The longest packet that the far end takes, in milliseconds.
    int _longestMs = 60;
    /// What the path was seen to deliver when it last lost, which a way back up stays short of for a while; none
    /// before it lost, or where all it lost was while it was down.
    std::optional<int> _delivered;
    /// The last block weighed, in the count of the source that steers.
    std::optional<Block> _weighed;
    /// Whether the far end's feedback steers, and the reports that came since its last message.
    bool _fedBack = false;
    int _reportsUnfed = 0;
    /// The voice sent, in milliseconds, over the weighings in a row that showed loss, over those without, and since
    /// the path last lost.
    std::uint32_t _lossyMs = 0;
    std::uint32_t _cleanMs = 0;
    std::uint32_t _sinceLossMs = 0;
    /// The share lost over the last few weighings, in percent.
    int _smoothedLoss = 0;
};

} // namespace ViviruZI::Engine
