#pragma once

#include <filesystem>
#include <span>

namespace ViviruZI::Engine::WavFile {

/// Writes single-channel sound as 16-bit PCM, replacing the file whole. Throws `FileError`.
void WriteMono(const std::filesystem::path& file, std::span<const float> samples, int sampleRate);

} // namespace ViviruZI::Engine::WavFile
