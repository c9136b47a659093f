#pragma once

#include <cstdint>
#include <mutex>
#include <optional>
#include <span>
#include <vector>

namespace ViviruZI::Engine {

/// Which stretches of the sound decoder's output it had to make up. Of a packet lost alone, the decoder recovers the
/// sound from the copy that the next packet carries (Opus's in-band FEC); of the others in a run of losses, or of one
/// whose next packet carries no copy, it can only make sound up, and its own concealment fades to silence within a few
/// packets: a steady voice drops out. Those stretches are marked, for the far end's stream to carry on in their place
/// from what it last received (`Concealment`), at the voice's level. All times are the stream's, in nanoseconds; the
/// decoder's streaming thread calls it, before and after the decoder.
class LossRuns {
public:
    /// The jitter buffer gave up on the packets due from `start` for `duration`.
    void Lost(std::uint64_t start, std::uint64_t duration);
    /// A packet came, of `duration` (0 where it is not known), and whether it may carry a copy of the one before.
    void Came(std::uint64_t duration, bool carriesCopy);
    /// Whether the decoder's output from `start` is sound that it made up. Each mark is taken once.
    bool MadeUp(std::uint64_t start);
    /// Whether the decoder's output from `start` lies in a loss or the few packets after it, which the decoder gives at
    /// the level of its own fading concealment first (`LevelRestore`).
    bool AfterLoss(std::uint64_t start);

    /// Whether an Opus packet may carry a copy of the one before: only its SILK and hybrid modes have room for it
    /// (RFC 6716, section 3.1).
    static bool MayCarryCopy(std::uint8_t tableOfContents) { return (tableOfContents >> 3) < 16; }
    /// Whether an Opus packet carries a copy of the one before: in a packet of one frame, its SILK layer's header says
    /// so, one flag for each channel (RFC 6716, section 4.2.3); a packet of several frames may.
    static bool CarriesCopy(std::span<const std::uint8_t> packet);

private:
    struct Stretch {
        std::uint64_t Start;
        std::uint64_t Duration;
    };

    std::mutex _lock;
    /// The latest loss, until it is known whether the packet after it recovers it.
    std::optional<Stretch> _pending;    // guarded by _lock
    std::vector<std::uint64_t> _madeUp; // guarded by _lock
    /// Each recent loss, from its start to the end of the packets that the decoder recovers in.
    std::vector<Stretch> _recovering;  // guarded by _lock
    std::uint64_t _packetDuration = 0; // guarded by _lock
};

} // namespace ViviruZI::Engine
