#pragma once

#include "Engine/Media/Decoding/StreamDecoder.h"

#include <stop_token>
#include <vector>

namespace ViviruZI::Engine {

/// Reads a file's sound in order, in the mixer's format.
class SoundReader {
public:
    struct Item {
        double Start = 0;
        double End = 0;
        std::vector<float> Samples;
    };

    /// About a second and a half.
    static constexpr std::size_t ReadAhead = 64;

    explicit SoundReader(const std::filesystem::path& path);

    const MediaInfo& Info() const { return _decoder.Info(); }

    /// Makes the next block begin at exactly that time.
    void Seek(double seconds, const std::stop_token& stop);

    /// Empty at the end. Sound is cheap to decode, so none is left out to catch up with the playhead.
    std::optional<Item> Next(double playhead = 0);

private:
    /// Converts a frame, or with null gives up what the resampler still holds.
    std::vector<float> Resample(AVFrame* frame);

    StreamDecoder _decoder;
    FfmpegHandle<SwrContext> _resampler;
    std::optional<std::int64_t> _nextFrame;
    std::int64_t _firstWantedFrame = 0;
    bool _wasMono = false;
};

} // namespace ViviruZI::Engine
