#pragma once

#include "Engine/Audio/IVoiceProcessingUnit.h"

#include <atomic>
#include <deque>

namespace ViviruZI::Engine {

/// A voice-processing unit as a test arranges it: whether it starts, stops by itself or restarts, what it has
/// captured, and what it was given to play. Its public members are for tests to arrange and to inspect.
class SimulatedVoiceUnit : public IVoiceProcessingUnit {
public:
    bool Start(int sampleRate) override;
    void Stop() override;
    bool IsRunning() const override { return Running; }
    bool Restart() override;
    bool EchoCancelled() const override { return CancelsEcho; }
    bool GainControl() const override { return ControlsGain; }
    int ReadCapture(std::span<float> samples) override;
    int WritePlayback(std::span<float> samples, int channels, int sampleRate) override;

    bool Starts = true;
    bool Restarts = true;
    bool CancelsEcho = true;
    bool ControlsGain = true;
    /// Plays what it is given itself, as a unit with its own output does, and so silences it on the engine's path.
    bool PlaysItself = false;
    /// What the next reads find.
    std::deque<float> Waiting;

    bool Running = false;
    int StartedRate = 0;
    int Stops = 0;
    int RestartCalls = 0;
    /// Sample frames it was given to play, and their last rate.
    std::atomic<long> PlayedFrames = 0;
    std::atomic<int> PlayedRate = 0;
};

} // namespace ViviruZI::Engine
