#include "AiConversation/Voice/MicrophoneGate.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace ViviruZI::AiConversation {
namespace {

/// The share of the way to its target that a value following it with time constant `tau` goes in `step`.
float Approach(Duration step, Duration tau)
{
    return static_cast<float>(1 - std::exp(-ToSeconds(step) / ToSeconds(tau)));
}

} // namespace

MicrophoneGate::Frame MicrophoneGate::Process(std::span<float> samples, bool avatarAudible, bool echoGate, bool hold,
                                              Duration frameLength)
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

    _envelope = std::max(frame.Peak, _envelope * (1 - Approach(frameLength, EnvelopeFall)));
    if (!frame.Muted && !std::exchange(_hasNoiseFloor, true)) {
        // Rising from nothing, the floor would take seconds to reach a hum, which would count as speech meanwhile.
        _noiseFloor = frame.Peak <= FirstRoomCeiling ? frame.Peak : 0;
    } else if (!frame.Muted) {
        _noiseFloor +=
            (frame.Peak - _noiseFloor) * Approach(frameLength, frame.Peak < _noiseFloor ? NoiseFall : NoiseRise);
    }
    if (_envelope > Silence && !frame.Muted && _envelope > SpeechOverNoise * _noiseFloor) {
        const float target = std::clamp(TargetPeak / _envelope, 1.0f, MaxGain);
        _gain += (target - _gain) * Approach(frameLength, target < _gain ? GainFall : GainRise);
    }
    // Falling at its own pace, the gain would square off the first syllables of a voice louder than it allows; and
    // a peak between the target and full scale leaves no room for the codec's ringing, which the far end then hears
    // clipped. A muted frame leaves the gain alone, but the start of its fade still goes out, and is held too.
    float gain = _gain;
    if (frame.Peak * gain > TargetPeak)
        gain = std::max(1.0f, TargetPeak / frame.Peak);
    if (!frame.Muted)
        _gain = gain;
    for (auto& sample : samples) {
        sample *= gain;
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
    if (_openness == target)
        return muted ? SilenceOf(samples.size()) : std::span<const float>(samples);
    const float step = static_cast<float>(1 / (ToSeconds(Fade) * std::max(sampleRate, 1)));
    for (auto& sample : samples) {
        _openness = muted ? std::max(0.0f, _openness - step) : std::min(1.0f, _openness + step);
        sample *= _openness;
    }
    return samples;
}

bool MicrophoneGate::Close(Duration now)
{
    _endOfWords.reset();
    _lastFragment = now;
    if (_shut)
        return false;
    _shut = true;
    _shutAt = now;
    _quietSince.reset();
    return true;
}

std::optional<MicrophoneGate::Reopening> MicrophoneGate::Tick(Duration now, bool avatarAudible)
{
    if (!_shut)
        return std::nullopt;
    if (avatarAudible)
        _quietSince.reset();
    else if (!_quietSince)
        _quietSince = now;
    const Duration quiet = _quietSince ? now - *_quietSince : Duration{};
    const bool byMeasurement = now - _shutAt >= MinTail && quiet >= (_endOfWords ? HoldOff : QuietTurn);
    const bool byCap = now - _lastFragment >= Cap;
    if (!byMeasurement && !byCap)
        return std::nullopt;
    Reopening reopening{.Shut = now - _shutAt,
                        .SinceWords = _endOfWords ? std::optional(now - *_endOfWords) : std::nullopt,
                        .Quiet = quiet,
                        .ByCap = !byMeasurement};
    _shut = false;
    _endOfWords.reset();
    _quietSince.reset();
    return reopening;
}

} // namespace ViviruZI::AiConversation
