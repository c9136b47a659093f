#include "AiConversation/AnamSession.h"

#include "AiConversation/CallClock.h"
#include "AiConversation/LogCategories.h"
#include "AiConversation/Voice/AnamMicrophone.h"
#include "AiConversation/Voice/AnamSpeakerMeter.h"
#include "Core/Log.h"
#include "Engine/Runtime/Time.h"

#include <cmath>

// The microphone's way into the call: the echo gate, the turn gate, the gain control, and the reports.
namespace ViviruZI::AiConversation {

using Engine::Time::UnscaledDeltaTime;

namespace {

double Milliseconds(Duration duration)
{
    return std::chrono::duration<double, std::milli>(duration).count();
}

} // namespace

void AnamSession::OnMicrophoneFrame(std::vector<float>& samples, int sampleRate)
{
    const auto& track = _connection->MicrophoneTrack();
    if (samples.empty() || !track)
        return;
    const bool audible = _speakerMeter && _speakerMeter->Level() > GateSpeechFloor;
    const bool wasShut = _gate.IsShut();
    auto frame =
        _gate.Process(samples, audible, EchoGateOn(), _openingLine.HoldsMicrophone(), FromSeconds(UnscaledDeltaTime()));
    _report.Count(frame.Level, audible, frame.Vetoed && !wasShut, frame.Clipped);
    const std::span<const float> sent = _gate.Outgoing(samples, frame.Muted, sampleRate);
    try {
        track->Push(sent, sampleRate);
    } catch (const std::exception& error) {
        Log::Error(Logs::Anam, "the microphone frame was refused: {}", error.what());
    }
}

void AnamSession::CloseGate()
{
    if (!EchoGateOn())
        return;
    if (_gate.Close(FrameTime()) && _speakerMeter)
        _speakerMeter->ResetPeak();
}

void AnamSession::TickGate()
{
    auto reopened = _gate.Tick(FrameTime(), _speakerMeter && _speakerMeter->Level() > GateSpeechFloor);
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
                  _capture->Restarts(), _gate.PlatformCancelsEcho ? "ON" : "off", EchoGateOn() ? "ON" : "off",
                  _gate.IsShut() ? fmt::format("SHUT for {:.0f} ms", Milliseconds(now - _gate.ShutAt()))
                                 : std::string("open"));
    }
    _report.NextWindow();
    AudioMeasured.Raise(AudioReport());
}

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
    report += std::string(" | gate ") + (EchoGateOn() ? "ON" : "off") + " | ";
    return report + _report.Figures();
}

} // namespace ViviruZI::AiConversation
