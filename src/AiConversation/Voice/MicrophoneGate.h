#pragma once

#include "Core/Time/Clock.h"

#include <optional>
#include <span>
#include <vector>

namespace ViviruZI::AiConversation {

/// What becomes of each frame of the microphone on its way into the call, where the platform cancels no echo: the echo
/// gate silences it while the avatar is audible, the turn gate through a persona's turn until it has fallen quiet, the
/// opening hold until the opening line is out; and the gain control raises quiet speech. Times are the call's
/// (`CallTime`).
class MicrophoneGate {
public:
    static constexpr Duration MinTail = 600ms;
    static constexpr Duration HoldOff = 250ms;
    static constexpr Duration QuietTurn = 800ms;
    static constexpr Duration Cap = 3s;
    static constexpr float InitialGain = 16;
    static constexpr float TargetPeak = 0.9f;
    static constexpr float MaxGain = 160;
    static constexpr float Silence = 0.002f;
    static constexpr float SpeechOverNoise = 3;
    static constexpr Duration EnvelopeFall = 500ms;
    static constexpr Duration NoiseFall = 500ms;
    static constexpr Duration NoiseRise = 10s;
    static constexpr Duration GainFall = 200ms;
    static constexpr Duration GainRise = 600ms;
    /// The loudest first frame that is taken for the room. A louder one may be the trainee speaking already, or a tone
    /// that is to be levelled: a room taken from it would keep the gain where it starts.
    static constexpr float FirstRoomCeiling = 0.02f;
    /// How long the sound takes to fade out when the frames turn to silence, and in when they stop: a step from
    /// speech to zero between two samples is a click at the far end.
    static constexpr Duration Fade = 5ms;

    struct Frame {
        float Peak = 0;
        float Level = 0;
        /// The echo gate held it back.
        bool Vetoed = false;
        /// It goes out as silence.
        bool Muted = false;
        int Clipped = 0;
    };

    /// Measures the frame and, unless the platform cancels the echo, applies the gain in place. A frame whose peak
    /// would go out above the target goes out with its peak at the target, and lowers the gain to that at once unless
    /// it is muted.
    Frame Process(std::span<float> samples, bool avatarAudible, bool echoGate, bool hold, Duration frameLength);
    /// Zeros of that length, made anew only when the length changes.
    std::span<const float> SilenceOf(size_t length);
    /// What goes into the call for a processed frame: the frame itself, or silence while it is muted, faded into each
    /// other over `Fade`. Fades in place.
    std::span<const float> Outgoing(std::span<float> samples, bool muted, int sampleRate);

    /// A fragment of the persona's speech: the turn gate shuts, or stays shut and moves its cap. True when it shut now.
    bool Close(Duration now);
    /// The persona's words are over.
    void EndOfWords(Duration now) { _endOfWords = now; }

    struct Reopening {
        Duration Shut{};
        /// Absent when no end of the words came.
        std::optional<Duration> SinceWords;
        Duration Quiet{};
        bool ByCap = false;
    };
    /// Each frame while shut: reopens by measurement, or by the cap.
    std::optional<Reopening> Tick(Duration now, bool avatarAudible);

    bool IsShut() const { return _shut; }
    Duration ShutAt() const { return _shutAt; }

    bool PlatformCancelsEcho = false;
    float Gain() const { return _gain; }
    float Envelope() const { return _envelope; }
    float NoiseFloor() const { return _noiseFloor; }

private:
    bool _shut = false;
    Duration _shutAt{};
    std::optional<Duration> _endOfWords;
    Duration _lastFragment{};
    std::optional<Duration> _quietSince;
    float _gain = InitialGain;
    float _envelope = 0;
    /// The room's level: the first frame that is not muted when it is no louder than `FirstRoomCeiling`, otherwise
    /// learnt from nothing.
    float _noiseFloor = 0;
    bool _hasNoiseFloor = false;
    /// How much of the frames goes out, from 0 (silence) to 1.
    float _openness = 0;
    std::vector<float> _silence;
};

} // namespace ViviruZI::AiConversation
