/*
 * Processes microphone frames and decides when they may go out. For each frame, Process measures
 * it, decides whether it is muted and applies the gain; Outgoing then takes the same samples and
 * that decision, and fades between sound and silence. Close, EndOfWords and Tick run the turn
 * gate, whose state Process reads, so Tick has to be called regularly or the gate stays shut.
 */
#include "AiConversation/MicrophoneGate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ViviruZI::AiConversation {

MicrophoneGate::Frame MicrophoneGate::Process(std::span<float> samples, bool avatarAudible, bool echoGate, bool hold,
                                              double frameSeconds)
{
    Frame frame;
    double squares = 0;
    for (float sample : samples) {
        frame.Peak = std::max(frame.Peak, std::abs(sample));
        squares += double(sample) * sample;
    }
    frame.Level = samples.empty() ? 0 : static_cast<float>(std::sqrt(squares / static_cast<double>(samples.size())));
    frame.Vetoed = echoGate && avatarAudible;
    frame.Muted = frame.Vetoed || _shut || hold;
    if (PlatformCancelsEcho)
        return frame;

    const double dt = frameSeconds;
    // The envelope jumps up to a louder peak at once and decays slowly, so short gaps between
    // words do not count as silence.
    _envelope = std::max(frame.Peak, _envelope * static_cast<float>(std::exp(-dt / EnvelopeSeconds)));
    if (!frame.Muted && !std::exchange(_hasNoiseFloor, true)) {
        // Rising from nothing, the floor would take seconds to reach a hum, which would count as speech meanwhile.
        _noiseFloor = frame.Peak;
    } else if (!frame.Muted) {
        // The floor falls fast and rises slowly, so speech hardly lifts it while a quieter room is
        // soon noticed.
        const double tau = frame.Peak < _noiseFloor ? NoiseFallSeconds : NoiseRiseSeconds;
        _noiseFloor += (frame.Peak - _noiseFloor) * static_cast<float>(1 - std::exp(-dt / tau));
    }
    if (_envelope > Silence && !frame.Muted && _envelope > SpeechOverNoise * _noiseFloor) {
        // An envelope of 0.05 aims at a gain of 18; one of 0.003 would need 300 and is held to
        // 160.
        const float target = std::clamp(TargetPeak / _envelope, 1.0f, MaxGain);
        const double tau = target < _gain ? GainFallSeconds : GainRiseSeconds;
        _gain += (target - _gain) * static_cast<float>(1 - std::exp(-dt / tau));
    }
    for (auto& sample : samples) {
        sample *= _gain;
        if (sample > 1 || sample < -1) {
            sample = std::clamp(sample, -1.0f, 1.0f);
            ++frame.Clipped;
        }
    }
    return frame;
}

std::span<const float> MicrophoneGate::SilenceOf(size_t length)
{
    if (_silence.size() != length)
        _silence.assign(length, 0.0f);
    return _silence;
}

std::span<const float> MicrophoneGate::Outgoing(std::span<float> samples, bool muted, int sampleRate)
{
    const float target = muted ? 0.0f : 1.0f;
    // The clamps in the loop end the fade on exactly 0 or 1, so this comparison holds once it is
    // done.
    if (_openness == target)
        return muted ? SilenceOf(samples.size()) : std::span<const float>(samples);
    // At 48000 samples a second the fade takes 240 samples, and it may run on into the next frame.
    const float step = static_cast<float>(1 / (FadeSeconds * std::max(sampleRate, 1)));
    for (auto& sample : samples) {
        _openness = muted ? std::max(0.0f, _openness - step) : std::min(1.0f, _openness + step);
        sample *= _openness;
    }
    return samples;
}

bool MicrophoneGate::Close(double now)
{
    _endOfWords = 0;
    _lastFragment = now;
    if (_shut)
        return false;
    _shut = true;
    _shutAt = now;
    _quietSince = 0;
    return true;
}

std::optional<MicrophoneGate::Reopening> MicrophoneGate::Tick(double now, bool avatarAudible)
{
    if (!_shut)
        return std::nullopt;
    if (avatarAudible)
        _quietSince = 0;
    else if (_quietSince == 0)
        _quietSince = now;
    const double quiet = _quietSince == 0 ? 0 : now - _quietSince;
    // Shut at 10.0 s, words over at 11.2 and the avatar quiet from 12.0: the gate reopens at
    // 12.25. Without the end of the words it waits until 12.8.
    const bool byMeasurement =
        now - _shutAt >= MinTailSeconds && quiet >= (_endOfWords > 0 ? HoldOffSeconds : QuietTurnSeconds);
    // The cap counts from the last fragment and ignores whether the avatar is audible, so a missed
    // end cannot hold the gate shut for good.
    const bool byCap = now - _lastFragment >= CapSeconds;
    if (!byMeasurement && !byCap)
        return std::nullopt;
    Reopening reopening{now - _shutAt, _endOfWords > 0 ? std::optional(now - _endOfWords) : std::nullopt, quiet,
                        !byMeasurement};
    _shut = false;
    _endOfWords = 0;
    _quietSince = 0;
    return reopening;
}

} // namespace ViviruZI::AiConversation
