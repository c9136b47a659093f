#pragma once

#include <atomic>
#include <memory>
#include <span>

namespace ViviruZI::Engine {
class IVoiceProcessingUnit;
}

namespace ViviruZI::AiConversation {

/// The platform's voice-processing unit, which captures the trainee and hears the avatar's voice in one
/// echo-cancelling path. Where the platform has none, as on Android, every operation does nothing and says so.
///
/// All on the main thread but `WritePlayback`, which the speaker's audio thread calls.
class AnamVoiceIO {
public:
    AnamVoiceIO() = delete;

    /// Whether this program started the unit; the microphone asks `IsRunning`, which also sees a unit that stopped.
    static bool Started() { return _started; }
    /// Starts the device's unit capturing at that rate; false where there is none, or it would not start.
    static bool Start(int sampleRate);
    static void Stop();
    static bool IsRunning();
    /// Whether it took.
    static bool Restart();
    static bool EchoCancelled();
    static bool GainControl();

    /// What the unit processed since the last call, from the start of `samples`; gives the count.
    static int ReadCapture(std::span<float> samples);
    /// Hands the unit what the speaker plays; gives how many sample frames it took, and leaves the samples as they
    /// are unless the unit plays them itself.
    static int WritePlayback(std::span<float> samples, int channels, int sampleRate);

private:
    static std::shared_ptr<Engine::IVoiceProcessingUnit> Unit();

    static inline std::atomic<bool> _started = false;
    /// Set and cleared on the main thread, read on the audio thread.
    static inline std::atomic<std::shared_ptr<Engine::IVoiceProcessingUnit>> _unit;
};

} // namespace ViviruZI::AiConversation
