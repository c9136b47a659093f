#pragma once

#include <chrono>
#include <cstdint>

namespace ViviruZI::Engine {

/// How long the jitter buffer of the far end's media waits for a packet that is missing. Packets that come in order
/// pass at once, whatever the wait; only the packets behind a missing one are held. A wait shorter than the path's
/// jitter drops the packets that come late, which the far end sent in time, as lost; a longer one holds everything
/// behind a packet that is really lost for longer than needed. The wait follows the jitter measured on the path: up at
/// once when it grows or a packet came too late, down slowly once the path is calm again, within bounds that keep the
/// conversation's delay low.
class JitterTarget {
public:
    using Milliseconds = std::chrono::milliseconds;

    /// On a clean path: enough for the reordering of a path through Wi-Fi, short enough to keep the delay low.
    static constexpr Milliseconds Least{60};
    /// Beyond this a conversation is no longer one; a packet later than this is lost.
    static constexpr Milliseconds Most{400};

    /// One measurement, after `elapsed` of media since the one before: the buffer's interarrival jitter (RFC 3550,
    /// section 6.4.1) and how many packets it dropped as too late since then. Gives the wait to set.
    Milliseconds Update(Milliseconds jitter, std::uint64_t late, Milliseconds elapsed);

    Milliseconds Wait() const { return _wait; }

private:
    Milliseconds _wait = Least;
    /// Media since the wait last rose: it falls only once the path has been calm for a while.
    Milliseconds _calm{0};
};

} // namespace ViviruZI::Engine
