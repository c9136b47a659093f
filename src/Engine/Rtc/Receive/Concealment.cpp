#include "Engine/Rtc/Receive/Concealment.h"

#include "Engine/Rtc/Receive/WaveSeams.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {
namespace {

constexpr std::size_t Channels = AudioFormat::Channels;
constexpr std::size_t FramesPerMs = AudioFormat::SampleRate / 1000;

/// What is kept of what was played: enough for the longest period and the stretch that it is weighed over.
constexpr std::size_t KeptFrames = 40 * FramesPerMs;
/// The periods looked for: a voice's pitch lies between 50 and 500 Hz.
constexpr std::size_t ShortestPeriod = 2 * FramesPerMs;
constexpr std::size_t LongestPeriod = 20 * FramesPerMs;
/// The stretch whose likeness to the one a period earlier finds the period.
constexpr std::size_t Weighed = 10 * FramesPerMs;
/// Below this peak, what was played last is a pause.
constexpr float QuietPeak = 0.02f;
/// The fade across a join.
constexpr std::size_t JoinFrames = 5 * FramesPerMs;

/// The level of the concealment after `made` frames: whole at first, as the lost sound most likely went on; then down
/// to a third, since a repeated period is a buzz once it lasts; it stays there through the longest wait of the jitter
/// buffer (and a margin), and then fades out, as the far end has stopped rather than been held.
float LevelAfter(std::size_t made)
{
    constexpr std::size_t whole = 60 * FramesPerMs;
    constexpr std::size_t lowered = 200 * FramesPerMs;
    constexpr std::size_t held = 500 * FramesPerMs;
    constexpr std::size_t gone = 600 * FramesPerMs;
    constexpr float low = 1.0f / 3;
    if (made < whole)
        return 1;
    if (made < lowered)
        return std::lerp(1.0f, low, static_cast<float>(made - whole) / (lowered - whole));
    if (made < held)
        return low;
    if (made < gone)
        return std::lerp(low, 0.0f, static_cast<float>(made - held) / (gone - held));
    return 0;
}

/// The period of the end of `played` (whole frames): the lag at which it is most like itself, by the normalised
/// correlation of its first channel.
std::size_t PeriodOf(std::span<const float> played)
{
    const std::size_t frames = played.size() / Channels;
    const auto at = [&](std::size_t frame) { return static_cast<double>(played[frame * Channels]); };
    std::size_t best = 0;
    double bestScore = 0;
    const std::size_t from = frames - Weighed;
    for (std::size_t lag = ShortestPeriod; lag <= LongestPeriod && lag <= from; ++lag) {
        double product = 0;
        double energy = 0;
        double lagged = 0;
        for (std::size_t frame = from; frame < frames; ++frame) {
            product += at(frame) * at(frame - lag);
            energy += at(frame) * at(frame);
            lagged += at(frame - lag) * at(frame - lag);
        }
        const double score = energy > 0 && lagged > 0 ? product / std::sqrt(energy * lagged) : 0;
        if (score > bestScore) {
            bestScore = score;
            best = lag;
        }
    }
    return best;
}

} // namespace

// Before the stream, silence: the stream may run dry just after its first packet, as the jitter buffer waits for those
// before a packet that came early.
Concealment::Concealment() : _played(KeptFrames * Channels) {}

void Concealment::Played(std::span<const float> samples)
{
    _played.insert(_played.end(), samples.begin(), samples.end());
    if (_played.size() > KeptFrames * Channels)
        _played.erase(_played.begin(), _played.end() - static_cast<std::ptrdiff_t>(KeptFrames * Channels));
}

float Concealment::Level() const
{
    return LevelOf(std::span(_played).last(Weighed * Channels));
}

bool Concealment::Fill(std::span<float> block)
{
    if (!_active && !Begin())
        return false;
    if (LevelAfter(_made) == 0)
        return false;
    for (std::size_t at = 0; at + Channels <= block.size(); at += Channels)
        Next(&block[at]);
    return true;
}

bool Concealment::Begin()
{
    const auto recent = std::span(_played).last(Weighed * Channels);
    if (std::ranges::all_of(recent, [](float sample) { return std::abs(sample) <= QuietPeak; }))
        return false;
    const auto period = PeriodOf(_played);
    if (period == 0)
        return false;
    _period.assign(_played.end() - static_cast<std::ptrdiff_t>(period * Channels), _played.end());
    _phase = 0;
    _made = 0;
    _active = true;
    return true;
}

void Concealment::Next(float* frame)
{
    const float level = LevelAfter(_made++);
    for (std::size_t channel = 0; channel < Channels; ++channel)
        frame[channel] = _period[_phase * Channels + channel] * level;
    _phase = (_phase + 1) % (_period.size() / Channels);
}

std::size_t Concealment::JoinInto(std::span<float> pending)
{
    if (!_active)
        return 0;
    // What the concealment would have gone on with: the real sound fades in from it.
    std::vector<float> next(JoinFrames * Channels);
    const auto phase = _phase;
    const auto made = _made;
    for (std::size_t at = 0; at < next.size(); at += Channels)
        Next(&next[at]);
    _phase = phase;
    _made = made;
    _active = false;
    const auto skipped = BestMatch(next, pending, JoinFrames, _period.size() / Channels).value_or(0);
    FadeInto(next, pending.subspan(skipped * Channels), JoinFrames);
    return skipped * Channels;
}

Concealment::Join Concealment::Rejoin(std::span<float> pending)
{
    if (!_active)
        return {};
    _active = false;
    const std::size_t period = _period.size() / Channels;
    std::vector<float> next((period + JoinFrames) * Channels);
    for (std::size_t at = 0; at < next.size(); at += Channels)
        Next(&next[at]);
    // The concealment goes on periodically: `pending` agrees with it `lead` frames on, and so with its start once
    // `period - lead` frames of `pending` are left out.
    const auto lead = BestMatch(pending, next, JoinFrames, period).value_or(0);
    Join join;
    if (2 * lead <= period) {
        FadeInto(std::span(next).subspan(lead * Channels), pending, JoinFrames);
        next.resize(lead * Channels);
        join.Lead = std::move(next);
    } else {
        join.Skipped = std::min((period - lead) * Channels, pending.size());
        FadeInto(next, pending.subspan(join.Skipped), JoinFrames);
    }
    return join;
}

} // namespace ViviruZI::Engine
