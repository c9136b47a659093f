/*
 * Carries microphone frames from the capture through the gate into the call's audio track, and
 * reports on both. Every frame arrives at OnMicrophoneFrame, which measures, mutes and fades it
 * before pushing it. CloseGate, EndOfWords and TickGate move the turn gate along with the
 * persona's speech, while the speaker meter tells whether the avatar is audible. The gate, the
 * report, the track, the meter and the hold are shared with the frame callback, so they are used
 * under one lock.
 */
#include "AiConversation/Voice/MicrophonePath.h"

#include "AiConversation/LogCategories.h"
#include "AiConversation/Voice/AnamMicrophone.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"
#include "AiConversation/Voice/SpeakerOutput.h"
#include "Core/Log.h"
#include "Engine/Rtc/Description/MediaTracks.h"

#include <optional>

namespace ViviruZI::AiConversation {

namespace {

double Milliseconds(Duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

MicrophonePath::MicrophonePath() = default;

MicrophonePath::~MicrophonePath() = default;

void MicrophonePath::SetEchoGate(bool on)
{
    std::lock_guard lock(_lock);
    _echoGate = on;
}

void MicrophonePath::Hold(bool on)
{
    std::lock_guard lock(_lock);
    _held = on;
}

bool MicrophonePath::IsHeld() const
{
    std::lock_guard lock(_lock);
    return _held;
}

bool MicrophonePath::ReleaseHold()
{
    std::lock_guard lock(_lock);
    // True only for the call that ended the hold, so a caller can act on the release once.
    return std::exchange(_held, false);
}

Task<> MicrophonePath::Begin(std::shared_ptr<AnamMicrophone> capture)
{
    _capture = std::move(capture);
    // The pump ends before the path does: `End` ends the capture first.
    return _capture->Begin([this](std::vector<float>& samples, int rate) { OnMicrophoneFrame(samples, rate); });
}

bool MicrophonePath::PlaysAvatarVoice() const
{
    return _capture && _capture->PlaysAvatarVoice();
}

void MicrophonePath::Attach()
{
    if (!_capture)
        return;
    _frames = _capture->FrameCaptured.Subscribe(
        [this](std::vector<float>& samples, int rate) { OnMicrophoneFrame(samples, rate); });
    bool cancelled = false;
    bool echoGate = false;
    {
        std::lock_guard lock(_lock);
        // Settles whether Process returns after measuring or goes on to apply the gain, so it is
        // set even when the echo gate is off and nothing is logged below.
        cancelled = _gate.PlatformCancelsEcho = _capture->EchoCancelled();
        echoGate = _echoGate;
    }
    if (!echoGate)
        return;
    if (cancelled)
        Log::Info(Logs::Anam, "the platform is cancelling the echo — the microphone gate is OFF, barge-in works");
    else
        Log::Info(Logs::Anam, "no platform echo cancellation — the microphone gate is ON, no barge-in");
}

void MicrophonePath::SendInto(std::shared_ptr<Engine::AudioSender> track)
{
    std::lock_guard lock(_lock);
    _track = std::move(track);
}

void MicrophonePath::HearSpeaker(std::shared_ptr<AnamSpeakerMeter> meter)
{
    std::lock_guard lock(_lock);
    _meter = std::move(meter);
}

void MicrophonePath::End()
{
    // Moving the pointer out makes a second End skip this block. The lock is not held here, so a
    // frame still under way can take it and finish while the capture ends.
    if (auto capture = std::move(_capture)) {
        _frames.Reset();
        capture->End();
        capture->Destroy();
    }
    std::lock_guard lock(_lock);
    // Any later frame stops at the check for a track.
    _track.reset();
}

// Takes no lock itself although the meter can be replaced, so the caller must hold it. Without a
// meter the avatar counts as silent.
bool MicrophonePath::AvatarAudible() const
{
    return _meter && _meter->Level() > SpeakerOutput::AudibleFloor;
}

void MicrophonePath::OnMicrophoneFrame(std::vector<float>& samples, int sampleRate)
{
    if (samples.empty() || sampleRate <= 0)
        return;
    std::lock_guard lock(_lock);
    // Dropped before the gate sees it, so the gain and the room's level learn only from frames
    // that have somewhere to go.
    if (!_track)
        return;
    const bool audible = AvatarAudible();
    const bool wasShut = _gate.IsShut();
    // The gate follows the sound's own time, which a block holds this much of.
    const auto length = FromSeconds(static_cast<double>(samples.size()) / sampleRate);
    // 960 samples at 48000 Hz advance the gate by 20 ms. The gain is applied in place, so Outgoing
    // must come after this and fades the samples already raised.
    auto frame = _gate.Process(samples, audible, GateWorks(), _held, length);
    // The level was taken before the gain, so the report compares raw microphone levels. A veto
    // counts only while the turn gate is open, since a shut one mutes the frame anyway.
    _report.Count(frame.Level, audible, frame.Vetoed && !wasShut, frame.Clipped);
    const std::span<const float> sent = _gate.Outgoing(samples, frame.Muted, sampleRate);
    // A refused frame is logged and lost, but the gate has already moved on, and the next frame is
    // handled as usual.
    try {
        _track->Push(sent, sampleRate);
    } catch (const std::exception& error) {
        Log::Error(Logs::Anam, "the microphone frame was refused: {}", error.what());
    }
}

void MicrophonePath::CloseGate(Duration now)
{
    std::lock_guard lock(_lock);
    if (!GateWorks())
        return;
    // Close gives true only when the gate shuts with this call, so the peak starts afresh with the
    // turn and later fragments keep it for the line TickGate logs.
    if (_gate.Close(now) && _meter)
        _meter->ResetPeak();
}

void MicrophonePath::EndOfWords(Duration now)
{
    std::lock_guard lock(_lock);
    // From here 250 ms of quiet are enough to reopen instead of 800 ms; a further fragment through
    // CloseGate takes that back.
    _gate.EndOfWords(now);
}

void MicrophonePath::TickGate(Duration now)
{
    std::optional<MicrophoneGate::Reopening> reopened;
    // Stays at -1 in the log when there is no meter, which no measured peak can be.
    float peak = -1;
    {
        std::lock_guard lock(_lock);
        // Gives a value only on the tick that reopens the gate. Shut at 3.0 s, words over at 5.0 s
        // and quiet from 5.1 s, a tick at 5.35 s reopens it by measurement, 350 ms after the
        // words.
        reopened = _gate.Tick(now, AvatarAudible());
        if (_meter)
            peak = _meter->Peak();
    }
    if (!reopened)
        return;
    // Written from copies after the lock is released, so that formatting does not hold up a
    // microphone frame.
    Log::Info(Logs::Anam, "mic reopened after {:.0f} ms ({}, quiet for {:.0f} ms, peak {:.3f}, by {})",
              Milliseconds(reopened->Shut),
              reopened->SinceWords ? fmt::format("{:.0f} ms after the words", Milliseconds(*reopened->SinceWords))
                                   : std::string("NO end_of_speech"),
              Milliseconds(reopened->Quiet), peak, reopened->ByCap ? "CAP" : "measurement");
}

bool MicrophonePath::TickEchoReport(Duration now)
{
    if (!_capture)
        return false;
    std::lock_guard lock(_lock);
    if (!_report.IsDue(now))
        return false;
    // A reference into the report, so it has to be read before NextWindow and under the lock.
    const auto& window = _report.Current();
    if (window.HeardNothing()) {
        Log::Warning(Logs::Anam, "the microphone is SILENT: {} frames in the last {:.0f} s, device {}", window.Frames,
                     ToSeconds(EchoReportWindow),
                     _capture->IsCapturing() ? fmt::format("capturing at {} Hz", _capture->SampleRate())
                                             : std::string("NOT capturing"));
    } else {
        Log::Info(Logs::Anam,
                  "echo check: mic {:.4f} while the avatar talks, {:.4f} while quiet, ratio {:.1f}x, {} frames, "
                  "{} clipped at {:.1f}x (raw envelope {:.4f}, room {:.4f}) ({}, {} restarts) (platform cancellation "
                  "{}, gate {}, {})",
                  window.Talking, window.Quiet, window.Ratio(), window.Frames, window.Clipped, _gate.Gain(),
                  _gate.Envelope(), _gate.NoiseFloor(), _capture->IsLive() ? "live" : "NOT RECORDING",
                  _capture->Restarts(), _gate.PlatformCancelsEcho ? "ON" : "off", GateWorks() ? "ON" : "off",
                  _gate.IsShut() ? fmt::format("SHUT for {:.0f} ms", Milliseconds(now - _gate.ShutAt()))
                                 : std::string("open"));
    }
    _report.NextWindow();
    return true;
}

std::string MicrophonePath::AudioReport() const
{
    std::string report;
    if (!_capture) {
        report = "no microphone";
    } else {
        // A report may begin "vantor mic 48k | filter off | gate ON | ", with the report's own
        // figures after it.
        report = fmt::format("{} {:.0f}k", _capture->PlatformCapture() ? "voice-call mic" : "vantor mic",
                             _capture->SampleRate() / 1000.0);
        if (!_capture->IsLive())
            report += " NOT RECORDING";
        if (_capture->Restarts() > 0)
            report += fmt::format(" {} restarts", _capture->Restarts());
    }
    report += " | filter ";
    if (!_capture)
        report += "-";
    else
        report +=
            std::string(_capture->EchoCancelled() ? "ON" : "off") + (_capture->NoiseSuppressed() ? " +noise" : "");
    std::lock_guard lock(_lock);
    report += std::string(" | gate ") + (GateWorks() ? "ON" : "off") + " | ";
    return report + _report.Figures();
}

bool MicrophonePath::EchoGateOn() const
{
    std::lock_guard lock(_lock);
    return GateWorks();
}

} // namespace ViviruZI::AiConversation
