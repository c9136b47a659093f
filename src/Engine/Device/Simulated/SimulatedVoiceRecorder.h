#pragma once

#include "Engine/Device/Android/IAndroidVoiceRecorder.h"

#include <deque>
#include <map>
#include <vector>

namespace ViviruZI::Engine {

/// A voice-communication recorder as a test arranges it: the rates it takes, whether it starts, its effects and the
/// samples it has. Its public members are for tests to arrange and to inspect.
class SimulatedVoiceRecorder : public IAndroidVoiceRecorder {
public:
    int Mode() const override { return CurrentMode; }
    void SetMode(int mode) override { CurrentMode = mode; }
    bool IsSpeakerphoneOn() const override { return Speakerphone; }
    void SetSpeakerphoneOn(bool on) override { Speakerphone = on; }

    int MinBufferSize(int sampleRate) const override;
    bool Open(int sampleRate, int bufferBytes) override;
    bool StartRecording() override { return Recording = Starts; }
    int Read(std::span<std::int16_t> frame) override;
    void Stop() override { Recording = false; }
    void Release() override { ++Releases; }

    std::optional<bool> AttachEffect(AudioEffect effect) override;
    void ReleaseEffect(AudioEffect effect) override { ReleasedEffects.push_back(effect); }

    std::map<int, int> MinBuffers{{48000, 3840}, {16000, 1280}};
    bool Initialises = true;
    bool Starts = true;
    std::optional<bool> EchoCanceller = true;
    std::optional<bool> NoiseSuppressor = true;
    /// What the next reads find.
    std::deque<std::int16_t> Waiting;

    int CurrentMode = 0;
    bool Speakerphone = false;
    int OpenedRate = 0;
    int OpenedBufferBytes = 0;
    bool Recording = false;
    int Releases = 0;
    std::vector<AudioEffect> ReleasedEffects;
};

} // namespace ViviruZI::Engine
