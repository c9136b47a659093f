#pragma once

#include "Core/Event.h"
#include "Engine/Scene/Component.h"

#include <memory>
#include <string>
#include <vector>

namespace ViviruZI::Engine {
class Microphone;
}

namespace ViviruZI::AiConversation {

class AnamVoiceCapture;

/// The trainee's microphone during a conversation. Each frame it raises `FrameCaptured` with what was recorded since
/// the last, as single-channel samples in [-1, 1].
///
/// A platform's voice-processing unit, which also hears the avatar's voice and cancels it, comes first; then the
/// platform's voice-communication recorder, with its own echo canceller; where there is neither, the engine's
/// microphone is the source and the session's echo gate stands in for the canceller.
class AnamMicrophone : public Engine::Component {
public:
    static constexpr int PreferredSampleRate = 48000;
    static constexpr int FallbackSampleRate = 16000;
    /// Reads of the voice-processing unit in one frame, of 20 ms each.
    static constexpr int MaxUnitReadsPerPoll = 8;
    static constexpr double UnitRestartSeconds = 1;

    AnamMicrophone();
    ~AnamMicrophone() override;

    /// The samples are a fresh block that the receivers may change in place.
    Event<std::vector<float>&, int> FrameCaptured;

    /// Does nothing while capturing.
    void Begin();
    /// Does nothing unless capturing.
    void End();

    int SampleRate() const { return _sampleRate; }
    bool EchoCancelled() const { return _echoCancelled; }
    bool NoiseSuppressed() const { return _noiseSuppressed; }
    bool PlatformCapture() const { return _voice != nullptr; }
    bool IsCapturing() const { return _capturing; }
    int Restarts() const { return _restarts; }
    bool IsLive() const;
    /// With the voice-processing unit as the source, the avatar's voice must reach it too.
    bool PlaysAvatarVoice() const { return _cancellingUnit; }

    /// The capture rate for a device that takes rates from `minimum` to `maximum`, each 0 for no bound.
    static int SupportedRate(int minimum, int maximum);

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool BeginWithUnit();
    void PollUnit();

    /// The echo-cancelling unit (the microphone and an echo canceller that hears the avatar's voice) is the source.
    bool _cancellingUnit = false;
    /// What each read of the echo-cancelling unit fills.
    std::vector<float> _cancellingUnitBuffer;
    double _nextCancellingUnitRestart = 0;
    std::unique_ptr<AnamVoiceCapture> _voice;
    std::vector<float> _voiceBuffer;
    bool _echoCancelled = false;
    bool _noiseSuppressed = false;
    std::unique_ptr<Engine::Microphone> _device;
    std::string _deviceName;
    int _sampleRate = 0;
    bool _capturing = false;
    bool _sawRecording = false;
    int _restarts = 0;
};

} // namespace ViviruZI::AiConversation
