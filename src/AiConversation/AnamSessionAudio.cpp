#include "AiConversation/AnamSession.h"

#include "AiConversation/AnamMicrophone.h"
#include "AiConversation/AnamSpeakerMeter.h"
#include "Core/Log.h"
#include "Engine/Runtime/Time.h"

#include <cmath>

// The microphone's way into the call: the echo gate, the turn gate, the gain control, and the reports.
namespace ViviruZI::AiConversation {

using Engine::Time::UnscaledDeltaTime;
using Engine::Time::UnscaledTime;

void AnamSession::OnMicrophoneFrame(std::vector<float>& samples, int sampleRate)
{
    if (samples.empty() || !_microphoneTrack)
        return;
    ++_windowFrames;
    ++_totalFrames;
    const bool audible = _speakerMeter && _speakerMeter->Level() > GateSpeechFloor;
    const bool wasShut = _gate.IsShut();
    auto frame = _gate.Process(samples, audible, EchoGate, _microphoneHold, UnscaledDeltaTime());
    float& window = audible ? _windowTalking : _windowQuiet;
    window = std::max(window, frame.Level);
    if (frame.Vetoed && !wasShut)
        ++_vetoed;
    _windowClipped += frame.Clipped;
    const std::span<const float> sent = _gate.Outgoing(samples, frame.Muted, sampleRate);
    try {
        _microphoneTrack->Push(sent, sampleRate);
    } catch (const std::exception& error) {
        Log::Error("[Anam] the microphone frame was refused: {}", error.what());
    }
}

void AnamSession::CloseGate()
{
    if (!EchoGate)
        return;
    if (_gate.Close(UnscaledTime()) && _speakerMeter)
        _speakerMeter->ResetPeak();
}

void AnamSession::TickGate()
{
    auto reopened = _gate.Tick(UnscaledTime(), _speakerMeter && _speakerMeter->Level() > GateSpeechFloor);
    if (!reopened)
        return;
    Log::Info("[Anam] mic reopened after {:.0f} ms ({}, quiet for {:.0f} ms, peak {:.3f}, by {})",
              reopened->ShutSeconds * 1000,
              reopened->SinceWords ? fmt::format("{:.0f} ms after the words", *reopened->SinceWords * 1000)
                                   : std::string("NO end_of_speech"),
              reopened->QuietSeconds * 1000, _speakerMeter ? _speakerMeter->Peak() : -1.0f,
              reopened->ByCap ? "CAP" : "measurement");
}

void AnamSession::TickEchoReport()
{
    if (!_capture)
        return;
    double now = UnscaledTime();
    if (_nextReport == 0) {
        _nextReport = now + EchoReportSeconds;
        return;
    }
    if (now < _nextReport)
        return;
    _nextReport = now + EchoReportSeconds;
    if (_windowTalking == 0 && _windowQuiet == 0) {
        Log::Warning("[Anam] the microphone is SILENT: {} frames in the last {:.0f} s, device {}", _windowFrames,
                     EchoReportSeconds,
                     _capture->IsCapturing() ? fmt::format("capturing at {} Hz", _capture->SampleRate())
                                             : std::string("NOT capturing"));
    } else {
        double ratio = _windowQuiet > 0.0001f ? _windowTalking / _windowQuiet : -1;
        Log::Info("[Anam] echo check: mic {:.4f} while the avatar talks, {:.4f} while quiet, ratio {:.1f}x, {} frames, "
                  "{} clipped at {:.1f}x (raw envelope {:.4f}, room {:.4f}) ({}, {} restarts) (platform cancellation "
                  "{}, gate {}, {})",
                  _windowTalking, _windowQuiet, ratio, _windowFrames, _windowClipped, _gate.Gain(), _gate.Envelope(),
                  _gate.NoiseFloor(), _capture->IsLive() ? "live" : "NOT RECORDING", _capture->Restarts(),
                  _gate.PlatformCancelsEcho ? "ON" : "off", EchoGate ? "ON" : "off",
                  _gate.IsShut() ? fmt::format("SHUT for {:.0f} ms", (now - _gate.ShutAt()) * 1000)
                                 : std::string("open"));
        if (ratio > 0) {
            ++_ratioWindows;
            _ratioSum += ratio;
            _worstRatio = std::max(_worstRatio, ratio);
        }
        _highestTalking = std::max(_highestTalking, _windowTalking);
        _highestQuiet = std::max(_highestQuiet, _windowQuiet);
        _windowTalking = 0;
        _windowQuiet = 0;
        _windowClipped = 0;
    }
    _windowFrames = 0;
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
    report += std::string(" | gate ") + (EchoGate ? "ON" : "off") + " | ";
    if (_highestTalking == 0 && _highestQuiet == 0) {
        report += fmt::format("SILENT, {} frames", _totalFrames);
    } else {
        report += fmt::format("avatar {:.4f} vs quiet {:.4f}, {}{} ", _highestTalking, _highestQuiet,
                              _ratioWindows > 0 ? fmt::format("{:.1f}x worst", _worstRatio) : "no ratio yet",
                              _ratioWindows > 0 ? fmt::format(", {:.1f}x mean", _ratioSum / _ratioWindows) : "");
        report += fmt::format("({} windows, {} frames, {} vetoed)", _ratioWindows, _totalFrames, _vetoed);
    }
    return report;
}

} // namespace ViviruZI::AiConversation
