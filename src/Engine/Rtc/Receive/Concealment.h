#pragma once

#include "Engine/Audio/IAudioStream.h"

#include <cstddef>
#include <span>
#include <vector>

namespace ViviruZI::Engine {

/// Sound that stands in for the far end's while its stream has run dry in the middle of speech: while the jitter
/// buffer holds packets back, the mixer would otherwise play digital zeros until they come. As a decoder conceals a
/// lost packet, it repeats the last pitch period played, fading slowly, and when the far end's sound is back it joins
/// it where the two waves agree, so that neither the hold nor its end is heard as a hole or a click. Where what was
/// played was quiet, silence goes on as silence; a stream that stays dry well beyond any hold fades out, as the far end
/// has stopped.
class Concealment {
public:
    Concealment();

    /// What the stream gave, made up or not, in order.
    void Played(std::span<const float> samples);

    /// Fills `block` with sound that carries on from what was played: false, with nothing written, where that was quiet
    /// or the concealment has faded out.
    bool Fill(std::span<float> block);

    /// The level (RMS) of the last 10 ms given.
    float Level() const;

    /// Whether the last sound given was made up.
    bool Active() const { return _active; }

    /// The far end's sound is back at the front of `pending`: fades it in from the concealment, from the frame within a
    /// period where the two agree best, and gives how many samples before that to leave out. Ends the concealment.
    std::size_t JoinInto(std::span<float> pending);

    /// How the far end's sound that is back joins the concealment: after `Lead` (interleaved samples that the
    /// concealment goes on with first), from its sample `Skipped` on.
    struct Join {
        std::vector<float> Lead;
        std::size_t Skipped = 0;
    };

    /// As `JoinInto`, but keeping the far end's sound as long as it was sent: where the two waves agree within half a
    /// period, by leaving out up to half a period of `pending` or by going on for up to half a period before it, so
    /// that over many joins neither gains nor loses. Fades `pending` in from there, and ends the concealment.
    Join Rejoin(std::span<float> pending);

private:
    static constexpr std::size_t Channels = AudioFormat::Channels;

    /// Starts a concealment from what was played: false where that was quiet.
    bool Begin();
    /// The next frame of the concealment, into `frame`.
    void Next(float* frame);

    /// The last of what was played, oldest first.
    std::vector<float> _played;
    /// One period of the last sound played, repeated while the concealment lasts.
    std::vector<float> _period;
    std::size_t _phase = 0;
    /// Frames made up since the stream ran dry.
    std::size_t _made = 0;
    bool _active = false;
};

} // namespace ViviruZI::Engine
