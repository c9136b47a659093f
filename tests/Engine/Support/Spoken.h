#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <vector>

namespace ViviruZI::Testing {

/// Speech that espeak-ng says, as single-channel samples at 48 kHz.
std::vector<float> SpokenByEspeak(const std::string& line, int amplitude = 100);

/// The mean of the two channels of interleaved stereo.
std::vector<float> MonoOf(std::span<const float> stereo);

/// The root-mean-square of `samples` over the blocks of that many samples in which the root-mean-square of `reference`,
/// as long or longer, is above `silence`: the level of a sound where it sounds.
double SoundingLevel(std::span<const float> samples, std::span<const float> reference, size_t block, double silence);

} // namespace ViviruZI::Testing
