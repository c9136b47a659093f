/*
 * Converts an RGBA image to full-range YUV and passes it once through FFmpeg's MJPEG encoder,
 * whose single packet is already a complete JPEG file.
 */
#include "Engine/Media/Encoding/JpegEncoder.h"

#include "Engine/Graphics/Image.h"
#include "Engine/Media/Decoding/Ffmpeg.h"

#include <algorithm>
#include <stdexcept>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libswscale/swscale.h>
}

namespace ViviruZI::Engine {

namespace {

FfmpegHandle<AVFrame> ToFullRangeYuv(const Image& image)
{
    FfmpegHandle<AVFrame> frame(av_frame_alloc());
    frame->width = image.Width();
    frame->height = image.Height();
    frame->format = AV_PIX_FMT_YUVJ444P;
    // Source and target have the same size, so nothing is resampled, and 4:4:4 keeps the colour of
    // each pixel. The scaler is given the plain YUV format, which has the same layout as the
    // frame's; the range is set separately below.
    const FfmpegHandle<SwsContext> scaler(sws_getContext(image.Width(), image.Height(), AV_PIX_FMT_RGBA, image.Width(),
                                                         image.Height(), AV_PIX_FMT_YUV444P, SWS_POINT, nullptr,
                                                         nullptr, nullptr));
    // No scaler can be made for a width or height of 0.
    if (!scaler || av_frame_get_buffer(frame.get(), 0) < 0)
        throw std::invalid_argument("An empty picture cannot be encoded");
    const int* matrix = sws_getCoefficients(SWS_CS_ITU601);
    constexpr int FullRange = 1, Unchanged = 1 << 16;
    // JPEG expects BT.601 colours over the whole range from 0 to 255, where the scaler would by
    // default write the narrower video range. Contrast and saturation are 16.16 fixed point, so `1
    // << 16` is a factor of 1.
    sws_setColorspaceDetails(scaler.get(), matrix, FullRange, matrix, FullRange, 0, Unchanged, Unchanged);

    const std::uint8_t* const planes[4] = {reinterpret_cast<const std::uint8_t*>(image.Pixels().data())};
    const int strides[4] = {image.Width() * 4};
    sws_scale(scaler.get(), planes, strides, 0, image.Height(), frame->data, frame->linesize);
    return frame;
}

} // namespace

std::string EncodeJpeg(const Image& image, int quality)
{
    const auto frame = ToFullRangeYuv(image);
    // The encoder counts the other way round, from 2 for the best to 31.
    frame->quality = FF_QP2LAMBDA * std::clamp((100 - quality) / 3, 2, 31);

    const FfmpegHandle<AVCodecContext> codec(avcodec_alloc_context3(avcodec_find_encoder(AV_CODEC_ID_MJPEG)));
    codec->width = frame->width;
    codec->height = frame->height;
    codec->pix_fmt = AV_PIX_FMT_YUVJ444P;
    codec->time_base = {1, 1};
    // Makes the codec follow the frame's quality instead of a bit rate. A quality of 85 gives 15 /
    // 3 = 5, while 100 gives 0, which is raised to 2.
    codec->flags |= AV_CODEC_FLAG_QSCALE;

    const FfmpegHandle<AVPacket> packet(av_packet_alloc());
    if (avcodec_open2(codec.get(), nullptr, nullptr) < 0 || avcodec_send_frame(codec.get(), frame.get()) < 0 ||
        avcodec_receive_packet(codec.get(), packet.get()) < 0)
        throw std::runtime_error("The picture could not be encoded as a JPEG");
    return {reinterpret_cast<const char*>(packet->data), static_cast<std::size_t>(packet->size)};
}

} // namespace ViviruZI::Engine
