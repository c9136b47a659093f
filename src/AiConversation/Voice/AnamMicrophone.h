#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Core/Time/Clock.h"
#include "Engine/Scene/Component.h"

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ViviruZI::Engine {
class IAndroidVoiceRecorder;
class Microphone;
} // namespace ViviruZI::Engine

namespace ViviruZI::AiConversation {

class AnamVoiceCapture;
class MicrophonePump;

/// The trainee's microphone during a conversation. Each frame it raises `FrameCaptured` with what was recorded since
/// the last, as single-channel samples in [-1, 1].
///
/// A platform's voice-processing unit, which also hears the avatar's voice and cancels it, comes first; then the
/// platform's voice-communication recorder, with its own echo canceller; where there is neither, the engine's
/// microphone is the source and the session's echo gate stands in for the canceller.
///
/// The engine's microphone may hand its sound to a receiver instead, on a thread of its own every `PumpPeriod`. Polled
/// with the frames, a voice waits for the next frame, and a frame's worth leaves at once: a far end's jitter buffer
/// takes those bursts for a bad network and holds all the sound longer. With frames of 100 ms on a busy machine, that
/// doubled the way from mouth to ear.
class AnamMicrophone : public Engine::Component {
public:
    static constexpr int PreferredSampleRate = 48000;
    static constexpr int FallbackSampleRate = 16000;
    /// Reads of the voice-processing unit in one frame, of 20 ms each.
    static constexpr int MaxUnitReadsPerPoll = 8;
    static constexpr Duration UnitRestartPause = 1s;
    /// How often the engine's microphone is read for a receiver.
    static constexpr Duration PumpPeriod = 10ms;

    /// Takes each block of the engine's microphone, as `FrameCaptured` does, on the microphone's own thread.
    using Receiver = std::function<void(std::vector<float>& samples, int sampleRate)>;

    AnamMicrophone();
    ~AnamMicrophone() override;

    /// The samples are a fresh block that the receivers may change in place.
    Event<std::vector<float>&, int> FrameCaptured;

    /// Opens the source on a worker, for a device may take seconds to open, and captures from it once it is open; the
    /// frames go on meanwhile. Does nothing while capturing or opening. With a receiver, the engine's microphone goes
    /// to it and not to `FrameCaptured`; the other sources are polled with the frames either way.
    Task<> Begin(Receiver receiver = {});
    /// Stops capturing, or gives up an opening on its way: what that opens is closed again, and nothing of it is taken.
    /// Once it returns, the receiver is called no more.
    void End();
    /// Between `Begin` and the source's being open.
    bool IsOpening() const { return _opening; }
    /// Whether a receiver takes the sound.
    bool IsPumping() const { return _pump != nullptr; }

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
    /// The source as a worker opened it: the voice-processing unit, the platform's recorder, the engine's device, or
    /// none.
    struct Opened;
    /// On a worker: the first source that opens, or nothing when the opening was given up meanwhile.
    static Opened OpenSource(std::shared_ptr<Engine::IAndroidVoiceRecorder> recorder,
                             std::shared_ptr<const std::atomic<bool>> givenUp);
    /// On the main thread: capturing from what was opened.
    void Take(Opened& opened, Receiver receiver);
    void TakeUnit();
    void PollUnit();
    /// Whether the engine's device still records, putting it back where the system stopped it. With the lock held.
    bool KeepDeviceRecording();
    /// What the engine's device recorded since the last take, in one channel. With the lock held.
    std::vector<float> TakeFromDevice();
    void Pump();

    /// The echo-cancelling unit (the microphone and an echo canceller that hears the avatar's voice) is the source.
    bool _cancellingUnit = false;
    /// What each read of the echo-cancelling unit fills.
    std::vector<float> _cancellingUnitBuffer;
    Duration _nextCancellingUnitRestart{};
    std::unique_ptr<AnamVoiceCapture> _voice;
    std::vector<float> _voiceBuffer;
    bool _echoCancelled = false;
    bool _noiseSuppressed = false;
    /// Guards `_device` while a pump reads it.
    std::mutex _deviceLock;
    std::unique_ptr<Engine::Microphone> _device;
    Receiver _receiver;
    /// Dropped before the device, which it reads.
    std::unique_ptr<MicrophonePump> _pump;
    std::string _deviceName;
    int _sampleRate = 0;
    bool _capturing = false;
    /// Set while an opening is on its way; its worker reads it.
    std::shared_ptr<std::atomic<bool>> _givenUp;
    bool _opening = false;
    bool _sawRecording = false;
    int _restarts = 0;
};

} // namespace ViviruZI::AiConversation
