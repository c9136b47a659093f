/*
 * Plays a recorder from values set beforehand: opening notes what was asked for, and reading takes
 * samples off the front of `Waiting`.
 */
#include "Engine/Device/Simulated/SimulatedVoiceRecorder.h"

#include <algorithm>

namespace ViviruZI::Engine {

int SimulatedVoiceRecorder::MinBufferSize(int sampleRate) const
{
    auto found = MinBuffers.find(sampleRate);
    return found == MinBuffers.end() ? -2 : found->second;
}

bool SimulatedVoiceRecorder::Open(int sampleRate, int bufferBytes)
{
    OpenedRate = sampleRate;
    OpenedBufferBytes = bufferBytes;
    return Initialises;
}

int SimulatedVoiceRecorder::Read(std::span<std::int16_t> frame)
{
    // The negative result tells a stopped recorder from a running one that has no samples, which
    // gives 0.
    if (!Recording)
        return -3;
    auto count = std::min(frame.size(), Waiting.size());
    std::copy_n(Waiting.begin(), count, frame.begin());
    // Samples that did not fit stay for the next read.
    Waiting.erase(Waiting.begin(), Waiting.begin() + static_cast<std::ptrdiff_t>(count));
    return static_cast<int>(count);
}

std::optional<bool> SimulatedVoiceRecorder::AttachEffect(AudioEffect effect)
{
    return effect == AudioEffect::AcousticEchoCanceler ? EchoCanceller : NoiseSuppressor;
}

} // namespace ViviruZI::Engine
