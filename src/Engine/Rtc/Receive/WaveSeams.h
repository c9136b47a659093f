#pragma once

#include <cstddef>
#include <optional>
#include <span>

namespace ViviruZI::Engine {

// Where two stretches of the far end's sound are joined (a backlog cut out, a made-up stretch that gives way to the
// real one), a join at any sample would put two unrelated waves side by side: a click, or, where they are out of phase,
// a dip that sounds like a gap. These find the join where the waves agree, and fade across it. Samples are interleaved
// frames of `AudioFormat::Channels`; the first channel is weighed.

/// The frame, from 0 to `most`, at which `frames` frames of `candidates` are most like the first `frames` of
/// `reference` (by their correlation, normalised by the candidate's energy). None where there is no room to look or
/// nothing is like it at all, as in silence.
std::optional<std::size_t> BestMatch(std::span<const float> reference, std::span<const float> candidates,
                                     std::size_t frames, std::size_t most);

/// The level of `samples`: their root mean square, 0 for none.
float LevelOf(std::span<const float> samples);

/// Fades the first `frames` frames of `into` in from `from`, which holds at least as many.
void FadeInto(std::span<const float> from, std::span<float> into, std::size_t frames);

} // namespace ViviruZI::Engine
