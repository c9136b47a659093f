/*
 * Ties FFmpeg's C conventions to C++: handles free what they own through the matching FFmpeg
 * function, and negative results become a `DecodingError`.
 */
#include "Engine/Media/Decoding/Ffmpeg.h"

#include "Engine/Media/Decoding/DecodingError.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <mutex>

namespace ViviruZI::Engine {

void SilenceFfmpegLog()
{
    static std::once_flag silenced;
    // If the call throws, the flag stays unset and the next caller tries again.
    std::call_once(silenced, av_log_set_level, AV_LOG_QUIET);
}

void FfmpegRelease::operator()(AVCodecContext* codec) const
{
    // FFmpeg nulls the pointer it is given, which here is only this function's own copy.
    avcodec_free_context(&codec);
}

void FfmpegRelease::operator()(AVFormatContext* file) const
{
    avformat_close_input(&file);
}

void FfmpegRelease::operator()(AVFrame* frame) const
{
    av_frame_free(&frame);
}

void FfmpegRelease::operator()(AVPacket* packet) const
{
    av_packet_free(&packet);
}

void FfmpegRelease::operator()(SwrContext* resampler) const
{
    swr_free(&resampler);
}

void FfmpegRelease::operator()(SwsContext* scaler) const
{
    sws_freeContext(scaler);
}

int CheckFfmpeg(int result, const char* doing)
{
    // Results above zero can carry a value, such as a count, so they are handed back.
    if (result >= 0)
        return result;
    char reason[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(result, reason, sizeof reason);
    throw DecodingError(fmt::format("{}: {}", doing, reason));
}

} // namespace ViviruZI::Engine
