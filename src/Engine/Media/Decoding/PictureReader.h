#pragma once

#include "Engine/Media/Decoding/StreamDecoder.h"
#include "Engine/Media/VideoFrame.h"

#include <deque>
#include <stop_token>

namespace ViviruZI::Engine {

/// Reads a file's pictures in order, as planes that can go to the GPU as they are.
class PictureReader {
public:
    struct Item {
        double Start = 0;
        double End = 0;
        VideoFrame Frame;
    };

    /// Every waiting picture costs a whole frame of memory, and a few are enough to ride out a slow one.
    static constexpr std::size_t ReadAhead = 4;

    explicit PictureReader(const std::filesystem::path& path);

    const MediaInfo& Info() const { return _decoder.Info(); }

    /// Decodes up to the picture that is showing at that time, which `Next` then returns.
    void Seek(double seconds, const std::stop_token& stop);

    /// Empty at the end. Pictures well before the playhead may be left out to catch up with it.
    /// Throws `DecodingError` when the file breaks off.
    std::optional<Item> Next(double playhead);

private:
    struct Decoded {
        double Start = 0;
        double End = 0;
        FfmpegHandle<AVFrame> Frame;
    };

    bool DecodeUpTo(double target, const std::stop_token& stop);
    std::optional<Decoded> Decode();
    FfmpegHandle<AVFrame> ToPlanar(FfmpegHandle<AVFrame> frame);

    StreamDecoder _decoder;
    FfmpegHandle<SwsContext> _converter;
    std::deque<Decoded> _found;
    double _frameLength;
    double _decodedUntil = 0;
};

} // namespace ViviruZI::Engine
