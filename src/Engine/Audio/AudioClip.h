#pragma once

#include <filesystem>
#include <memory>
#include <span>
#include <vector>

namespace ViviruZI::Engine {

/// A short sound held in memory, in the mixer's format. Long ones are streamed by a `VideoPlayer`.
class AudioClip {
public:
    explicit AudioClip(std::vector<float> samples);

    /// Decodes a whole file (WAV, MP3, AAC, Ogg or FLAC). Null when it is missing or holds no sound.
    static std::shared_ptr<const AudioClip> Load(const std::filesystem::path& path);

    std::span<const float> Samples() const { return _samples; }

private:
    std::vector<float> _samples;
};

} // namespace ViviruZI::Engine
