/*
 * Passes the microphone's blocks through a gate into the call's microphone track and reports on
 * the result. OnMicrophoneFrame handles the blocks, CloseGate shuts the gate, TickGate notices its
 * reopening, and TickEchoReport logs and publishes each window of measurements. They share the
 * gate and the window's counts, which are used under _voiceLock.
 */
#include "AiConversation/AnamSession.h"

#include "AiConversation/CallClock.h"
#include "AiConversation/LogCategories.h"
#include "AiConversation/Voice/AnamMicrophone.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"
#include "Core/Log.h"

#include <cmath>
#include <optional>

// The microphone's way into the call: the echo gate, the turn gate, the gain control, and the reports.
namespace ViviruZI::AiConversation {

namespace {

double Milliseconds(Duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

// An empty block or a rate of 0 is turned away first, since the block's length is found by
// dividing by the rate: 480 samples at 48000 Hz last 10 ms. Without a track the block is dropped
// before it reaches the gate or the counts.
void AnamSession::OnMicrophoneFrame(std::vector<float>& samples, int sampleRate)
{
    if (samples.empty() || sampleRate <= 0)
        return;
    std::lock_guard lock(_voiceLock);
    if (!_microphoneTrack)
        return;
    const bool audible = _speakerMeter && _speakerMeter->Level() > GateSpeechFloor;
    // Read before Process, which may change the gate's state: a veto is counted only if the gate
    // was open when the block came in.
    const bool wasShut = _gate.IsShut();
    // The gate follows the sound's own time, which a block holds this much of.
    const auto length = FromSeconds(static_cast<double>(samples.size()) / sampleRate);
    auto frame = _gate.Process(samples, audible, GateWorks(), _openingLine.HoldsMicrophone(), length);
    _report.Count(frame.Level, audible, frame.Vetoed && !wasShut, frame.Clipped);
    // A muted block does not end the stream: Outgoing picks what is sent in its place, and Push is
    // called either way.
    const std::span<const float> sent = _gate.Outgoing(samples, frame.Muted, sampleRate);
    // A refused block is logged and lost; the exception does not reach the caller, and the next
    // block is tried as usual.
    try {
        _microphoneTrack->Push(sent, sampleRate);
    } catch (const std::exception& error) {
        Log::Error(Logs::Anam, "the microphone frame was refused: {}", error.what());
    }
}

void AnamSession::CloseGate()
{
    std::lock_guard lock(_voiceLock);
    if (!GateWorks())
        return;
    // The peak starts afresh when Close reports true, so the peak logged at the reopening belongs
    // to this closure.
    if (_gate.Close(FrameTime()) && _speakerMeter)
        _speakerMeter->ResetPeak();
}

void AnamSession::TickGate()
{
    std::optional<MicrophoneGate::Reopening> reopened;
    {
        // The lock covers only the gate's step, so the log line below is written without holding
        // up the microphone's blocks.
        std::lock_guard lock(_voiceLock);
        reopened = _gate.Tick(FrameTime(), _speakerMeter && _speakerMeter->Level() > GateSpeechFloor);
    }
    if (!reopened)
        return;
    Log::Info(Logs::Anam, "mic reopened after {:.0f} ms ({}, quiet for {:.0f} ms, peak {:.3f}, by {})",
              Milliseconds(reopened->Shut),
              reopened->SinceWords ? fmt::format("{:.0f} ms after the words", Milliseconds(*reopened->SinceWords))
                                   : std::string("NO end_of_speech"),
              Milliseconds(reopened->Quiet), _speakerMeter ? _speakerMeter->Peak() : -1.0f,
              reopened->ByCap ? "CAP" : "measurement");
}

void AnamSession::TickEchoReport()
{
    if (!_capture)
        return;
    const Duration now = FrameTime();
    std::unique_lock lock(_voiceLock);
    if (!_report.IsDue(now))
        return;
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
    // `window` refers to the report's current window, so the next one starts only after the log
    // lines have read it.
    _report.NextWindow();
    // AudioReport takes _voiceLock itself, so it is released first; receivers of AudioMeasured
    // then do not run under it either.
    lock.unlock();
    AudioMeasured.Raise(AudioReport());
}

// Builds one line of parts split by bars. A live platform capture at 48000 Hz with both filters
// and no restarts gives "voice-call mic 48k | filter ON +noise | gate off | " and then the
// window's figures; without a capture it starts "no microphone | filter -".
std::string AnamSession::AudioReport() const
{
    std::string report;
    if (!_capture) {
        report = "no microphone";
    } else {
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
    std::lock_guard lock(_voiceLock);
    report += std::string(" | gate ") + (GateWorks() ? "ON" : "off") + " | ";
    return report + _report.Figures();
}

} // namespace ViviruZI::AiConversation
