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

float AnamSession::SpeakerLevel() const
{
    return _speakerMeter ? _speakerMeter->Level() : 0.0f;
}

void AnamSession::OnMicrophoneFrame(std::vector<float>& samples, int sampleRate)
{
    if (samples.empty() || !_microphoneTrack)
        return;
    ++_windowFrames;
    ++_totalFrames;

    float peak = 0;
    double squares = 0;
    for (float sample : samples) {
        peak = std::max(peak, std::abs(sample));
        squares += double(sample) * sample;
    }
    auto level = static_cast<float>(std::sqrt(squares / static_cast<double>(samples.size())));
    bool audible = _speakerMeter && _speakerMeter->Level() > GateSpeechFloor;
    float& window = audible ? _windowTalking : _windowQuiet;
    window = std::max(window, level);

    bool vetoed = EchoGate && audible;
    if (vetoed && !_gateClosed)
        ++_vetoed;
    bool muted = vetoed || _gateClosed || _microphoneHold;

    if (!_platformCancelsEcho) {
        double dt = UnscaledDeltaTime();
        _envelope = std::max(peak, _envelope * static_cast<float>(std::exp(-dt / AgcEnvelopeSeconds)));
        if (!muted) {
            double tau = peak < _noiseFloor ? NoiseFallSeconds : NoiseRiseSeconds;
            _noiseFloor += (peak - _noiseFloor) * static_cast<float>(1 - std::exp(-dt / tau));
        }
        if (_envelope > AgcSilence && !muted && _envelope > SpeechOverNoise * _noiseFloor) {
            float target = std::clamp(AgcTargetPeak / _envelope, 1.0f, AgcMaxGain);
            double tau = target < _gain ? AgcFallSeconds : AgcRiseSeconds;
            _gain += (target - _gain) * static_cast<float>(1 - std::exp(-dt / tau));
        }
        for (auto& sample : samples) {
            sample *= _gain;
            if (sample > 1 || sample < -1) {
                sample = std::clamp(sample, -1.0f, 1.0f);
                ++_windowClipped;
            }
        }
    }

    std::span<const float> sent = samples;
    if (muted) {
        if (_silence.size() != samples.size())
            _silence.assign(samples.size(), 0.0f);
        sent = _silence;
    }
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
    _endOfWords = 0;
    _lastFragment = UnscaledTime();
    if (!_gateClosed) {
        _gateClosed = true;
        _gateClosedAt = UnscaledTime();
        _quietSince = 0;
        if (_speakerMeter)
            _speakerMeter->ResetPeak();
    }
}

void AnamSession::TickGate()
{
    if (!_gateClosed)
        return;
    double now = UnscaledTime();
    if (_speakerMeter && _speakerMeter->Level() > GateSpeechFloor)
        _quietSince = 0;
    else if (_quietSince == 0)
        _quietSince = now;
    double quiet = _quietSince == 0 ? 0 : now - _quietSince;
    double sinceClosed = now - _gateClosedAt;
    bool byMeasurement =
        sinceClosed >= GateMinTailSeconds && quiet >= (_endOfWords > 0 ? GateHoldOffSeconds : GateQuietTurnSeconds);
    bool byCap = now - _lastFragment >= GateCapSeconds;
    if (!byMeasurement && !byCap)
        return;
    Log::Info("[Anam] mic reopened after {:.0f} ms ({}, quiet for {:.0f} ms, peak {:.3f}, by {})", sinceClosed * 1000,
              _endOfWords > 0 ? fmt::format("{:.0f} ms after the words", (now - _endOfWords) * 1000)
                              : std::string("NO end_of_speech"),
              quiet * 1000, _speakerMeter ? _speakerMeter->Peak() : -1.0f, byMeasurement ? "measurement" : "CAP");
    _gateClosed = false;
    _endOfWords = 0;
    _quietSince = 0;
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
                  _windowTalking, _windowQuiet, ratio, _windowFrames, _windowClipped, _gain, _envelope, _noiseFloor,
                  _capture->IsLive() ? "live" : "NOT RECORDING", _capture->Restarts(),
                  _platformCancelsEcho ? "ON" : "off", EchoGate ? "ON" : "off",
                  _gateClosed ? fmt::format("SHUT for {:.0f} ms", (now - _gateClosedAt) * 1000) : std::string("open"));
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
