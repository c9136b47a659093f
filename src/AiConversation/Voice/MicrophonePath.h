#pragma once

#include "AiConversation/Voice/MicrophoneGate.h"
#include "AiConversation/Voice/MicrophoneReport.h"
#include "Core/Async/Task.h"
#include "Core/Subscription.h"
#include "Core/Time/Clock.h"

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace ViviruZI::Engine {
class AudioSender;
}

namespace ViviruZI::AiConversation {

class AnamMicrophone;
class AnamSpeakerMeter;

/// The trainee's microphone on its way into the call: the capture, the gates and the gain that each block goes
/// through, the track that it goes into, and what it measured for the echo check and the audio report.
///
/// The engine's microphone delivers its blocks on a thread of its own, a platform's recorder in the frame: everything
/// a block reads or changes is guarded by one lock, which the frame's ticks take too.
class MicrophonePath {
public:
    static constexpr Duration EchoReportWindow = 5s;

    MicrophonePath();
    ~MicrophonePath();
    MicrophonePath(const MicrophonePath&) = delete;
    MicrophonePath& operator=(const MicrophonePath&) = delete;

    /// Whether to silence the microphone while the avatar talks, where the platform cancels no echo.
    void SetEchoGate(bool on);
    /// The opening hold: the microphone sends silence while it is on.
    void Hold(bool on);
    bool IsHeld() const;
    /// True when the hold was on until now.
    bool ReleaseHold();

    /// Opens the capture, off the main thread; its engine microphone delivers here on its own thread. `End` gives up
    /// an opening that is on its way.
    Task<> Begin(std::shared_ptr<AnamMicrophone> capture);
    bool HasCapture() const { return _capture != nullptr; }
    /// The capture's voice-processing unit must hear the persona's voice too.
    bool PlaysAvatarVoice() const;
    /// At negotiation: the capture's frames come here too, and the platform's echo cancelling decides the echo gate.
    void Attach();
    /// The media is up: blocks go into the track from now on.
    void SendInto(std::shared_ptr<Engine::AudioSender> track);
    /// The meter of what the speaker plays, against which each block is measured.
    void HearSpeaker(std::shared_ptr<AnamSpeakerMeter> meter);
    /// Ends the capture: once it returns, no block comes any more, and none goes into the call.
    void End();

    void OnMicrophoneFrame(std::vector<float>& samples, int sampleRate);
    /// A fragment of the persona's speech shuts the turn gate.
    void CloseGate(Duration now);
    /// The persona's words are over.
    void EndOfWords(Duration now);
    void TickGate(Duration now);
    /// Writes the echo check once a window: true when it did, and the audio report is due.
    bool TickEchoReport(Duration now);
    /// What the microphone sent, for the reports.
    std::string AudioReport() const;
    /// Whether the echo gate is at work: asked for, and the platform cancels no echo.
    bool EchoGateOn() const;

private:
    /// With the lock held.
    bool GateWorks() const { return _echoGate && !_gate.PlatformCancelsEcho; }
    bool AvatarAudible() const;

    std::shared_ptr<AnamMicrophone> _capture;
    Subscription _frames;

    mutable std::mutex _lock;
    bool _echoGate = true;                       // guarded by _lock
    bool _held = false;                          // guarded by _lock
    MicrophoneGate _gate;                        // guarded by _lock
    MicrophoneReport _report{EchoReportWindow};  // guarded by _lock
    std::shared_ptr<Engine::AudioSender> _track; // guarded by _lock
    std::shared_ptr<AnamSpeakerMeter> _meter;    // guarded by _lock
};

} // namespace ViviruZI::AiConversation
