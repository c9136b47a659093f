#pragma once

#include <optional>
#include <span>
#include <vector>

namespace ViviruZI::AiConversation {

/// What becomes of each frame of the microphone on its way into the call, where the platform cancels no echo: the echo
/// gate silences it while the avatar is audible, the turn gate through a persona's turn until it has fallen quiet, the
/// opening hold until the opening line is out; and the gain control raises quiet speech. Times are unscaled seconds.
class MicrophoneGate {
public:
    static constexpr double MinTailSeconds = 0.6;
    static constexpr double HoldOffSeconds = 0.25;
    static constexpr double QuietTurnSeconds = 0.8;
    static constexpr double CapSeconds = 3.0;
    static constexpr float InitialGain = 16;
    static constexpr float TargetPeak = 0.9f;
    static constexpr float MaxGain = 160;
    static constexpr float Silence = 0.002f;
    static constexpr float SpeechOverNoise = 3;
    static constexpr double EnvelopeSeconds = 0.5;
    static constexpr double NoiseFallSeconds = 0.5;
    static constexpr double NoiseRiseSeconds = 10;
    static constexpr double GainFallSeconds = 0.2;
    static constexpr double GainRiseSeconds = 0.6;
    /// How long the sound takes to fade out when the frames turn to silence, and in when they stop: a step from
    /// speech to zero between two samples is a click at the far end.
    static constexpr double FadeSeconds = 0.005;

    struct Frame {
        float Peak = 0;
        float Level = 0;
        /// The echo gate held it back.
        bool Vetoed = false;
        /// It goes out as silence.
        bool Muted = false;
        int Clipped = 0;
    };

    /// Measures the frame and, unless the platform cancels the echo, applies the gain in place.
    Frame Process(std::span<float> samples, bool avatarAudible, bool echoGate, bool hold, double frameSeconds);
    /// Zeros of that length, made anew only when the length changes.
    std::span<const float> SilenceOf(size_t length);
    /// What goes into the call for a processed frame: the frame itself, or silence while it is muted, faded into each
    /// other over `FadeSeconds`. Fades in place.
    std::span<const float> Outgoing(std::span<float> samples, bool muted, int sampleRate);

    /// A fragment of the persona's speech: the turn gate shuts, or stays shut and moves its cap. True when it shut now.
    bool Close(double now);
    /// The persona's words are over.
    void EndOfWords(double now) { _endOfWords = now; }

    struct Reopening {
        double ShutSeconds = 0;
        std::optional<double> SinceWords;
        double QuietSeconds = 0;
        bool ByCap = false;
    };
    /// Each frame while shut: reopens by measurement, or by the cap.
    std::optional<Reopening> Tick(double now, bool avatarAudible);

    bool IsShut() const { return _shut; }
    double ShutAt() const { return _shutAt; }

    bool PlatformCancelsEcho = false;
    float Gain() const { return _gain; }
    float Envelope() const { return _envelope; }
    float NoiseFloor() const { return _noiseFloor; }

private:
    bool _shut = false;
    double _shutAt = 0;
    double _endOfWords = 0;
    double _lastFragment = 0;
    double _quietSince = 0;
    float _gain = InitialGain;
    float _envelope = 0;
    /// The room's level, taken from the first frame that is not muted; before it, none is known.
    float _noiseFloor = 0;
    bool _hasNoiseFloor = false;
    /// How much of the frames goes out, from 0 (silence) to 1.
    float _openness = 0;
    std::vector<float> _silence;
};

} // namespace ViviruZI::AiConversation
