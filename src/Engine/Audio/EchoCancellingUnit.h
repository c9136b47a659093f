#pragma once

#include "Engine/Audio/IVoiceProcessingUnit.h"

#include <memory>
#include <mutex>
#include <vector>

namespace ViviruZI::Engine {

class EchoCanceller;
class Microphone;

/// The desktop's voice-processing unit: the engine's microphone and an echo canceller that hears everything the
/// speaker plays. The engine's mixer plays the sound itself, so what the unit is given to play stays as it is.
class EchoCancellingUnit : public IVoiceProcessingUnit {
public:
    EchoCancellingUnit();
    ~EchoCancellingUnit() override;

    bool Start(int sampleRate) override;
    void Stop() override;
    bool IsRunning() const override;
    bool Restart() override;
    bool EchoCancelled() const override { return _microphone != nullptr; }
    bool GainControl() const override { return _microphone != nullptr; }
    int ReadCapture(std::span<float> samples) override;
    int WritePlayback(std::span<float> samples, int channels, int sampleRate) override;

private:
    bool OpenMicrophone();

    int _sampleRate = 0;
    std::unique_ptr<Microphone> _microphone;
    std::unique_ptr<EchoCanceller> _canceller;
    std::vector<float> _processed;

    std::mutex _lock;
    bool _started = false;      // guarded by _lock
    std::vector<float> _played; // guarded by _lock; single-channel at `_sampleRate`, not yet given to the canceller
};

} // namespace ViviruZI::Engine
