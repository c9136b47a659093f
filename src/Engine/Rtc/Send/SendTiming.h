#pragma once

#include <cstddef>
#include <cstdint>

namespace ViviruZI::Engine {

/// Where the sound pushed into a microphone track is stamped, in nanoseconds of the pipeline's running time.
class SendTiming {
public:
    static constexpr std::uint64_t None = UINT64_MAX;

    /// Before a block of `count` samples handed over at `now` is stamped at `Next`: how many of its first samples to
    /// leave out.
    std::size_t Stamp(std::uint64_t now, std::size_t count, int sampleRate);

    /// Where the next sound pushed begins; none before the first.
    std::uint64_t Next = None;

private:
    /// When the sound last fell behind the clock by more than a pause, and how far; none while it keeps up.
    std::uint64_t _fellBehindAt = None;
    std::uint64_t _lagWhenBehind = 0;
};

} // namespace ViviruZI::Engine
