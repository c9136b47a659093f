#include "Engine/Rtc/Send/SendTiming.h"

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

constexpr std::uint64_t Millisecond = 1'000'000;
constexpr std::uint64_t Second = 1000 * Millisecond;

/// Sound that comes this far behind its stamps has paused, and its timing keeps the pause, or was held up by a stall.
constexpr std::uint64_t ResumeAfter = 200 * Millisecond;

/// How far a stamp may run ahead of the clock, for the rounding of the blocks' lengths.
constexpr std::uint64_t AheadAllowed = 2 * Millisecond;

std::uint64_t DurationOf(size_t samples, int sampleRate)
{
    return samples * Second / static_cast<std::uint64_t>(sampleRate);
}

} // namespace

// Sound is stamped by how much of it went before, not by when it is handed over: a block that comes late holds sound
// recorded earlier, and stamped on arrival it would overlap the block before, which a receiver throws away as late.
// Nor may a stamp run ahead of the clock: the media stack holds every packet until the clock reaches its stamp, so
// sound stamped ahead waits that long on its way out, for the whole call. A first block that holds more than the
// pipeline has run, or a microphone a little faster than the clock, would do that; the part of the block that is too
// much is left out instead.
//
// Sound that comes more than a pause behind its stamps is either held up by a stall, and then the rest of what was
// recorded meanwhile follows faster than the clock until it has caught up, or the first after a pause in the sound,
// and then what follows comes at the clock's pace. The first keeps its stamps and goes out late rather than not at
// all; after the second the stamp moves on to the clock, where sound stamped far behind would read as late.
size_t SendTiming::Stamp(std::uint64_t now, size_t count, int sampleRate)
{
    const auto duration = DurationOf(count, sampleRate);
    const auto recorded = now > duration ? now - duration : 0;
    if (Next == None) {
        Next = recorded;
    } else if (recorded <= Next + ResumeAfter) {
        _fellBehindAt = None;
    } else if (_fellBehindAt == None) {
        _fellBehindAt = now;
        _lagWhenBehind = recorded - Next;
    } else {
        const auto caughtUp = _lagWhenBehind > recorded - Next ? _lagWhenBehind - (recorded - Next) : 0;
        if (caughtUp < (now - _fellBehindAt) / 2) {
            Next = recorded;
            _fellBehindAt = None;
        }
    }
    if (Next + duration <= now + AheadAllowed)
        return 0;
    return std::min(count,
                    static_cast<size_t>((Next + duration - now) * static_cast<std::uint64_t>(sampleRate) / Second));
}

} // namespace ViviruZI::Engine
