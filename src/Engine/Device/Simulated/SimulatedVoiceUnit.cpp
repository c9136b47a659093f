/*
 * Acts out a voice unit from preset outcomes and counts its calls. Capture and playback do nothing
 * unless the last start or restart succeeded and no stop followed.
 */
#include "Engine/Device/Simulated/SimulatedVoiceUnit.h"

#include <algorithm>

namespace ViviruZI::Engine {

bool SimulatedVoiceUnit::Start(int sampleRate)
{
    StartedRate = sampleRate;
    Running = Starts;
    return Running;
}

void SimulatedVoiceUnit::Stop()
{
    ++Stops;
    Running = false;
}

bool SimulatedVoiceUnit::Restart()
{
    ++RestartCalls;
    // A failed restart also stops a unit that was running.
    Running = Restarts;
    return Running;
}

int SimulatedVoiceUnit::ReadCapture(std::span<float> samples)
{
    if (!Running)
        return 0;
    auto count = std::min(samples.size(), Waiting.size());
    std::copy_n(Waiting.begin(), count, samples.begin());
    Waiting.erase(Waiting.begin(), Waiting.begin() + static_cast<std::ptrdiff_t>(count));
    return static_cast<int>(count);
}

int SimulatedVoiceUnit::WritePlayback(std::span<float> samples, int channels, int sampleRate)
{
    if (!Running || channels < 1)
        return 0;
    // A frame holds one sample per channel: 960 samples in 2 channels count as 480 frames.
    auto frames = static_cast<long>(samples.size()) / channels;
    PlayedFrames += frames;
    PlayedRate = sampleRate;
    if (PlaysItself)
        std::ranges::fill(samples, 0.0f);
    return static_cast<int>(frames);
}

} // namespace ViviruZI::Engine
