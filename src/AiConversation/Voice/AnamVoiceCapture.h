#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace ViviruZI::Engine {
class IAndroidVoiceRecorder;
}

namespace ViviruZI::AiConversation {

/// The platform's voice-communication recorder, with its echo canceller and noise suppressor, in communication mode
/// with the speakerphone on. It undoes all of it when disposed.
class AnamVoiceCapture {
public:
    static constexpr int PreferredRate = 48000;
    static constexpr int FallbackRate = 16000;
    static constexpr double FrameSeconds = 0.02;
    static constexpr int MaxReadsPerPoll = 6;

    /// Null when the recorder will not open at either rate, or will not start.
    static std::unique_ptr<AnamVoiceCapture> Open(std::shared_ptr<Engine::IAndroidVoiceRecorder> recorder);

    AnamVoiceCapture(const AnamVoiceCapture&) = delete;
    AnamVoiceCapture& operator=(const AnamVoiceCapture&) = delete;
    ~AnamVoiceCapture();

    /// Fills from the start what is there now, in whole frames of 20 ms at most six times, and gives the count.
    int Read(std::span<float> samples);
    /// Safe to repeat.
    void Dispose();

    int SampleRate() const { return _sampleRate; }
    bool EchoCancellerOn() const { return _echoCancellerOn; }
    bool NoiseSuppressorOn() const { return _noiseSuppressorOn; }

private:
    explicit AnamVoiceCapture(std::shared_ptr<Engine::IAndroidVoiceRecorder> recorder);
    bool OpenSteps();
    void EnterCommunicationMode();
    void AttachEffects();

    std::shared_ptr<Engine::IAndroidVoiceRecorder> _recorder;
    int _sampleRate = 0;
    int _frameSamples = 1;
    std::vector<std::int16_t> _frame;
    bool _echoCancellerOn = false;
    bool _noiseSuppressorOn = false;
    bool _echoCanceller = false;
    bool _noiseSuppressor = false;
    bool _recording = false;
    int _savedMode = 0;
    bool _savedSpeakerphone = false;
    bool _modeChanged = false;
};

} // namespace ViviruZI::AiConversation
