#pragma once

#include <memory>

struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVPacket;
struct AVStream;
struct SwrContext;
struct SwsContext;

namespace ViviruZI::Engine {

struct FfmpegRelease {
    void operator()(AVCodecContext* codec) const;
    void operator()(AVFormatContext* file) const;
    void operator()(AVFrame* frame) const;
    void operator()(AVPacket* packet) const;
    void operator()(SwrContext* resampler) const;
    void operator()(SwsContext* scaler) const;
};

template <typename T>
using FfmpegHandle = std::unique_ptr<T, FfmpegRelease>;

/// Failures reach callers as errors; FFmpeg's own commentary would only clutter the log. Call before using it.
void SilenceFfmpegLog();

/// Passes a result of FFmpeg's through, or throws it as a `DecodingError` when it is a failure.
int CheckFfmpeg(int result, const char* doing);

} // namespace ViviruZI::Engine
