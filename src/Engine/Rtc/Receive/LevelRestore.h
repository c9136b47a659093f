#pragma once

#include "Engine/Audio/IAudioStream.h"

#include <optional>
#include <span>

namespace ViviruZI::Engine {

/// Brings the decoder's sound just after a loss back to the voice's level. Where the decoder conceals a packet itself,
/// its stand-in fades, and the packets that come after it it decodes at the faded level first, rising back over a few
/// packets (as Opus glues its concealment to what follows); a steady voice dips well below a tenth of its level. While
/// the decoder recovers, each few milliseconds that are quieter than what was played before the loss are raised
/// towards that level, never above it, and by at most 32 dB.
class LevelRestore {
public:
    /// A loss has begun, after sound of the level (RMS) `before`; within the same loss, the level first held stays.
    void Hold(float before);

    /// Samples from just after a loss, in place.
    void Restore(std::span<float> samples);

    /// The decoder is past the loss: what it gives now is left as it is.
    void Release();

private:
    static constexpr std::size_t Channels = AudioFormat::Channels;

    /// Applies a gain that goes from the current one to `target` over `samples`.
    void Ramp(std::span<float> samples, float target);

    std::optional<float> _level;
    float _gain = 1;
};

} // namespace ViviruZI::Engine
