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
/// The platform's voice-communication recorder, with its own echo canceller, comes first; where there is none, as on a
/// desktop, the engine's microphone is the source and the session's echo gate stands in for the canceller.
class AnamMicrophone : public Engine::Component {
public:
    static constexpr int PreferredSampleRate = 48000;
    static constexpr int FallbackSampleRate = 16000;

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
    /// Only a platform voice-processing unit plays the avatar's voice itself.
    bool PlaysAvatarVoice() const { return false; }

    /// The capture rate for a device that takes rates from `minimum` to `maximum`, each 0 for no bound.
    static int SupportedRate(int minimum, int maximum);

protected:
    void Update() override;
    void OnDisable() override;

private:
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
