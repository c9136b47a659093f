#pragma once

#include "Core/Time/Clock.h"

namespace ViviruZI::Engine {

/// How much of the far end's sound a stream keeps in hand, beyond its usual slack, for a path that holds packets back.
/// A lost packet holds those behind it for the jitter buffer's wait, and a packet that comes late holds them until it
/// comes; meanwhile the mixer finds nothing, and then they all come at once. A stream that ran dry keeps as much in
/// hand as the longest hold it met, from then on, rather than cut the burst back and run dry at the next hold; once
/// the path has been calm for a while the cushion gives it back slowly. A path that never holds anything back never
/// gets one, and a conversation on it is not delayed by a single millisecond.
class PlayoutCushion {
public:
    /// The most kept in hand: beyond this a conversation is no longer one.
    static constexpr Duration Most = std::chrono::milliseconds(200);
    /// A stretch without sound longer than this is the far end pausing, not the path holding packets back.
    static constexpr Duration LongestHold = std::chrono::milliseconds(250);

    /// The mixer took a block at `now` and found `missing` of it not there yet. Only while sound flows.
    void Took(Duration missing, TimePoint now);

    Duration Size() const { return _size; }

private:
    Duration _size{};
    /// The stretch of the hold that the mixer is in, so far.
    Duration _hold{};
    TimePoint _raised{};
    TimePoint _lastTake{};
};

} // namespace ViviruZI::Engine
