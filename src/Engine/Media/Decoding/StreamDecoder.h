#pragma once

#include "Engine/Media/Decoding/DecodingError.h"
#include "Engine/Media/Decoding/Ffmpeg.h"
#include "Engine/Media/MediaInfo.h"

#include <filesystem>
#include <limits>
#include <optional>

namespace ViviruZI::Engine {

enum class StreamKind { Picture, Sound };

/// Decodes one stream of a local file, frame by frame, on the calling thread.
///
/// Picture and sound each open the file for themselves, so neither can starve the other however it is interleaved.
class StreamDecoder {
public:
    /// Throws `MissingStream`, or another `DecodingError` when the file cannot be read.
    StreamDecoder(const std::filesystem::path& path, StreamKind kind);

    const MediaInfo& Info() const { return _info; }

    /// Goes to the last key frame at or before that time.
    void Seek(double seconds);

    /// Lets the decoder leave out frames that begin before that time, as far as later ones do not depend on them.
    void SkipBefore(double seconds) { _skipBefore = seconds; }

    /// The next frame in showing order, or null at the end. Damaged packets are passed over.
    FfmpegHandle<AVFrame> Next();

    /// When a frame begins, in seconds from the start of the file.
    std::optional<double> TimeOf(const AVFrame& frame) const;

    /// How long the file says that a frame lasts, or 0.
    double DurationOf(const AVFrame& frame) const;

    /// Whether the stream, having given out at that time, fell well short of the length that the file declares.
    bool IsCutShortAt(double seconds) const;

private:
    void OpenFile(const std::filesystem::path& path);
    void Describe();
    void OpenCodec();
    void Feed();
    double SecondsAt(std::int64_t timestamp) const;

    FfmpegHandle<AVFormatContext> _file;
    FfmpegHandle<AVCodecContext> _codec;
    FfmpegHandle<AVPacket> _packet;
    AVStream* _stream = nullptr;
    MediaInfo _info;
    double _origin = 0;
    double _skipBefore = -std::numeric_limits<double>::infinity();
    bool _drained = false;
};

} // namespace ViviruZI::Engine
