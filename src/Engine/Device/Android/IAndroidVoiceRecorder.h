#pragma once

#include <cstdint>
#include <optional>
#include <span>

namespace ViviruZI::Engine {

enum class AudioEffect { AcousticEchoCanceler, NoiseSuppressor };

/// Android's capture for calls: an AudioRecord on the voice-communication source, single-channel 16-bit PCM, the echo
/// canceller and noise suppressor bound to its session, and the audio manager's communication mode. Each call may
/// throw, as a call into Android may.
class IAndroidVoiceRecorder {
public:
    static constexpr int ModeInCommunication = 3;

    virtual ~IAndroidVoiceRecorder() = default;

    virtual int Mode() const = 0;
    virtual void SetMode(int mode) = 0;
    virtual bool IsSpeakerphoneOn() const = 0;
    virtual void SetSpeakerphoneOn(bool on) = 0;

    /// The recorder's least buffer in bytes at that rate; 0 or less when the rate is refused.
    virtual int MinBufferSize(int sampleRate) const = 0;
    /// Makes the recorder; false when it did not initialise.
    virtual bool Open(int sampleRate, int bufferBytes) = 0;
    /// False when it would not start recording.
    virtual bool StartRecording() = 0;
    /// Without blocking: what is there now, up to the frame's size. Less than 1 when nothing is, or on an error.
    virtual int Read(std::span<std::int16_t> frame) = 0;
    virtual void Stop() = 0;
    virtual void Release() = 0;

    /// Binds the effect to the recorder's session and enables it: nothing when the device has none, else whether it
    /// reports itself enabled.
    virtual std::optional<bool> AttachEffect(AudioEffect effect) = 0;
    virtual void ReleaseEffect(AudioEffect effect) = 0;
};

} // namespace ViviruZI::Engine
