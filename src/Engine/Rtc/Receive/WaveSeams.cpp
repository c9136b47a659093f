/*
 * Finds where two stretches of sound line up, measures loudness, and crossfades one stretch into
 * another. The functions share no state, and only FadeInto writes, in place over `into`. BestMatch
 * answers in frames, not samples.
 */
#include "Engine/Rtc/Receive/WaveSeams.h"

#include "Engine/Audio/IAudioStream.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {

std::optional<std::size_t> BestMatch(std::span<const float> reference, std::span<const float> candidates,
                                     std::size_t frames, std::size_t most)
{
    constexpr std::size_t channels = AudioFormat::Channels;
    if (reference.size() < frames * channels || candidates.size() < frames * channels || frames == 0)
        return std::nullopt;
    // The size check above keeps this subtraction from wrapping: 480 candidate frames and a
    // stretch of 100 leave 380 as the last start.
    most = std::min(most, candidates.size() / channels - frames);
    std::optional<std::size_t> best;
    double bestScore = 0;
    for (std::size_t at = 0; at <= most; ++at) {
        double product = 0;
        double energy = 0;
        for (std::size_t frame = 0; frame < frames; ++frame) {
            const double candidate = candidates[(at + frame) * channels];
            product += reference[frame * channels] * candidate;
            energy += candidate * candidate;
        }
        // The reference's energy is the same at every position, so leaving it out does not change
        // which one wins.
        const double score = energy > 0 ? product / std::sqrt(energy) : 0;
        // Starting from 0, this turns down waves of opposite phase, and a tie keeps the earlier
        // frame.
        if (score > bestScore) {
            bestScore = score;
            best = at;
        }
    }
    return best;
}

float LevelOf(std::span<const float> samples)
{
    double squares = 0;
    for (float sample : samples)
        squares += double(sample) * sample;
    return samples.empty() ? 0 : static_cast<float>(std::sqrt(squares / static_cast<double>(samples.size())));
}

void FadeInto(std::span<const float> from, std::span<float> into, std::size_t frames)
{
    constexpr std::size_t channels = AudioFormat::Channels;
    frames = std::min({frames, from.size() / channels, into.size() / channels});
    for (std::size_t frame = 0; frame < frames; ++frame) {
        // Taken at frame centres, the ramp is symmetric: four frames weigh 0.125, 0.375, 0.625 and
        // 0.875.
        const float weight = (static_cast<float>(frame) + 0.5f) / static_cast<float>(frames);
        for (std::size_t channel = 0; channel < channels; ++channel) {
            const std::size_t at = frame * channels + channel;
            into[at] = std::lerp(from[at], into[at], weight);
        }
    }
}

} // namespace ViviruZI::Engine
