#include "Engine/Rtc/Receive/LevelRestore.h"

#include "Engine/Rtc/Receive/WaveSeams.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {
namespace {

/// The stretch weighed at a time: short enough to follow the decoder's rise within a packet.
constexpr std::size_t StepFrames = AudioFormat::SampleRate * 25 / 10000;
/// The most that sound is raised (32 dB): the decoder's sound after a long concealment may start lower still, and it is
/// then only brought nearer, while a far end that fell silent stays all but silent.
constexpr float MostGain = 40;
/// Below this level, what was played before the loss was a pause: nothing is raised towards it.
constexpr float QuietLevel = 0.01f;

} // namespace

void LevelRestore::Hold(float before)
{
    if (!_level)
        _level = before;
}

void LevelRestore::Restore(std::span<float> samples)
{
    if (!_level)
        return;
    for (std::size_t at = 0; at < samples.size(); at += StepFrames * Channels) {
        const auto step = samples.subspan(at, std::min(StepFrames * Channels, samples.size() - at));
        const float level = LevelOf(step);
        const float target = *_level > QuietLevel && level > 0 ? std::clamp(*_level / level, 1.0f, MostGain) : 1.0f;
        Ramp(step, target);
    }
}

void LevelRestore::Release()
{
    _level.reset();
    _gain = 1;
}

// A gain rises over the stretch, where a step up would click; it falls at once, as the decoder's own sound rises, so
// that nothing that is already back at the voice's level is raised above it.
void LevelRestore::Ramp(std::span<float> samples, float target)
{
    const std::size_t frames = samples.size() / Channels;
    const float from = std::min(_gain, target);
    for (std::size_t frame = 0; frame < frames; ++frame) {
        const float gain = std::lerp(from, target, static_cast<float>(frame + 1) / static_cast<float>(frames));
        for (std::size_t channel = 0; channel < Channels; ++channel)
            samples[frame * Channels + channel] *= gain;
    }
    if (frames > 0)
        _gain = target;
}

} // namespace ViviruZI::Engine
