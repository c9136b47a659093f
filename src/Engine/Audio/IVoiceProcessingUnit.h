#pragma once

#include <span>

namespace ViviruZI::Engine {

/// A platform's unit that captures and plays in one echo-cancelling path: it hears what the speaker plays and takes
/// that out of what the microphone records. Everything runs on the main thread but `WritePlayback`, which runs on the
/// audio thread while the unit is started.
class IVoiceProcessingUnit {
public:
    virtual ~IVoiceProcessingUnit() = default;

    /// Starts capturing single-channel samples at that rate; false when it would not start.
    virtual bool Start(int sampleRate) = 0;
    virtual void Stop() = 0;
    /// False once the system has stopped it, as when a headset is unplugged.
    virtual bool IsRunning() const = 0;
    /// Starts it again after the system stopped it; whether that took.
    virtual bool Restart() = 0;

    virtual bool EchoCancelled() const = 0;
    virtual bool GainControl() const = 0;

    /// Fills from the start what has been processed since the last call, and gives the count.
    virtual int ReadCapture(std::span<float> samples) = 0;
    /// What the speaker plays, interleaved by channel; gives how many sample frames the unit took. A unit that plays
    /// the sound itself silences it here, so that it is not heard twice.
    virtual int WritePlayback(std::span<float> samples, int channels, int sampleRate) = 0;
};

} // namespace ViviruZI::Engine
