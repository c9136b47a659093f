/*
 * Reads, writes and reshapes pictures held as one packed block of RGBA bytes. `Decode` looks at
 * the first bytes: a PNG goes through libpng straight into the image, while a JPEG becomes an
 * FFmpeg frame that the scaler converts to RGBA. `Resized` shares that scaler through `ScaleInto`,
 * which relies on the spare bytes the constructor puts behind the pixels. Broken input decodes to
 * nothing, whereas encoding and resizing throw.
 */
#include "Engine/Graphics/Image.h"

#include "Core/Files/Files.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <stdexcept>

#include <png.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

namespace ViviruZI::Engine {

namespace {

/// A small file may claim any size; this is a 16K stereo panorama.
constexpr std::int64_t MaxPixels = 16384 * 16384;
/// The scaler's vector code reads and writes a little past the last pixel.
constexpr std::size_t Padding = 64;
/// Above this, colour conversion takes the vector path, which does not interpolate chroma.
constexpr int LargePicturePixels = 4'000'000;

struct Release {
    void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
    void operator()(AVFrame* frame) const { av_frame_free(&frame); }
    void operator()(AVPacket* packet) const { av_packet_free(&packet); }
    void operator()(SwsContext* scaler) const { sws_freeContext(scaler); }
};
template <typename T>
using Owned = std::unique_ptr<T, Release>;

AVCodecID CodecOf(std::string_view bytes)
{
    if (bytes.starts_with("\x89PNG\r\n\x1a\n"))
        return AV_CODEC_ID_PNG;
    return bytes.starts_with("\xFF\xD8\xFF") ? AV_CODEC_ID_MJPEG : AV_CODEC_ID_NONE;
}

Owned<AVFrame> DecodeFrame(std::string_view bytes)
{
    // An unknown signature finds no decoder. The size limit keeps the cast to int below in range,
    // with room for the padding that FFmpeg adds to a packet.
    const AVCodec* decoder = avcodec_find_decoder(CodecOf(bytes));
    if (!decoder || bytes.size() > INT_MAX / 2)
        return nullptr;
    const Owned<AVCodecContext> codec(avcodec_alloc_context3(decoder));
    const Owned<AVPacket> packet(av_packet_alloc());
    Owned<AVFrame> frame(av_frame_alloc());
    // The decoder holds the size claimed by the header against this, which also keeps `width *
    // height` in `Decode` within an int.
    codec->max_pixels = MaxPixels;
    // Added to a message's level, which puts even errors beyond the usual threshold: a broken file
    // shows in the return value alone.
    codec->log_level_offset = AV_LOG_TRACE;
    if (avcodec_open2(codec.get(), decoder, nullptr) < 0 ||
        av_new_packet(packet.get(), static_cast<int>(bytes.size())) < 0)
        return nullptr;
    std::memcpy(packet->data, bytes.data(), bytes.size());
    if (avcodec_send_packet(codec.get(), packet.get()) < 0 || avcodec_receive_frame(codec.get(), frame.get()) < 0)
        return nullptr;
    return frame;
}

/// The scaler complains about JPEG's own formats; it wants the plain ones and to be told the range.
AVPixelFormat WithoutRange(int format)
{
    switch (format) {
    case AV_PIX_FMT_YUVJ411P: return AV_PIX_FMT_YUV411P;
    case AV_PIX_FMT_YUVJ420P: return AV_PIX_FMT_YUV420P;
    case AV_PIX_FMT_YUVJ422P: return AV_PIX_FMT_YUV422P;
    case AV_PIX_FMT_YUVJ440P: return AV_PIX_FMT_YUV440P;
    case AV_PIX_FMT_YUVJ444P: return AV_PIX_FMT_YUV444P;
    default: return static_cast<AVPixelFormat>(format);
    }
}

void ScaleInto(Image& target, SwsContext& scaler, const std::uint8_t* const* planes, const int* strides, int rows)
{
    // RGBA is a single plane, so the other pointers stay null. The scaler must have been made for
    // exactly the target's size.
    std::uint8_t* const targetPlanes[4] = {reinterpret_cast<std::uint8_t*>(target.Pixels().data())};
    const int targetStrides[4] = {target.Width() * 4};
    sws_scale(&scaler, planes, strides, 0, rows, targetPlanes, targetStrides);
}

/// PNG goes through the library the program loads anyway, so that the first screens' pictures need no codecs.
std::optional<Image> DecodePng(std::string_view bytes)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size()))
        return std::nullopt;
    // Widened first, as 65536 by 65536 would wrap to 0 in 32 bits and pass. Giving up here means
    // freeing libpng's state by hand; `png_image_finish_read` frees it itself, even on failure.
    if (std::int64_t{png.width} * png.height > MaxPixels) {
        png_image_free(&png);
        return std::nullopt;
    }
    png.format = PNG_FORMAT_RGBA;
    Image image(static_cast<int>(png.width), static_cast<int>(png.height));
    if (!png_image_finish_read(&png, nullptr, image.Pixels().data(), 0, nullptr))
        return std::nullopt;
    return image;
}

} // namespace

// A negative size counts as 0. A 2 by 3 picture takes 2 * 3 * 4 + 64 = 88 bytes, of which `Pixels`
// shows the first 24. The size of `_bytes` is worked out from `_width` and `_height`, so they must
// be declared before it.
Image::Image(int width, int height, Color32 fill)
    : _width(std::max(width, 0)), _height(std::max(height, 0)), _bytes(Index(0, _height) * 4 + Padding)
{
    if (fill != Color32{0, 0, 0, 0})
        std::ranges::fill(Pixels(), fill);
}

std::optional<Image> Image::Decode(std::string_view bytes)
{
    if (CodecOf(bytes) == AV_CODEC_ID_PNG)
        return DecodePng(bytes);
    const auto frame = DecodeFrame(bytes);
    if (!frame)
        return std::nullopt;

    // A 4096 by 2048 photo (8,388,608 pixels, width a multiple of 16) goes the fast way; one of
    // 1920 by 1080 (2,073,600) gets interpolated chroma and exact rounding.
    const bool fast = frame->width * frame->height > LargePicturePixels && frame->width % 16 == 0;
    const int flags = fast ? SWS_BILINEAR : SWS_BILINEAR | SWS_FULL_CHR_H_INT | SWS_ACCURATE_RND;
    const Owned<SwsContext> scaler(sws_getContext(frame->width, frame->height, WithoutRange(frame->format),
                                                  frame->width, frame->height, AV_PIX_FMT_RGBA, flags, nullptr, nullptr,
                                                  nullptr));
    if (!scaler)
        return std::nullopt;
    // `WithoutRange` took the range out of the format, so it is given here; a frame that does not
    // state one counts as full. The 0 and the two 1 << 16 leave brightness, contrast and
    // saturation alone.
    const int* coefficients = sws_getCoefficients(SWS_CS_ITU601);
    const int fullRange = frame->color_range != AVCOL_RANGE_MPEG;
    sws_setColorspaceDetails(scaler.get(), coefficients, fullRange, coefficients, 1, 0, 1 << 16, 1 << 16);

    Image image(frame->width, frame->height);
    ScaleInto(image, *scaler, frame->data, frame->linesize, frame->height);
    return image;
}

std::optional<Image> Image::Load(const std::filesystem::path& file)
{
    try {
        return Decode(Files::ReadAll(file));
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string Image::EncodePng() const
{
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_PNG);
    const Owned<AVCodecContext> codec(avcodec_alloc_context3(encoder));
    const Owned<AVFrame> frame(av_frame_alloc());
    const Owned<AVPacket> packet(av_packet_alloc());
    codec->width = frame->width = _width;
    codec->height = frame->height = _height;
    frame->format = codec->pix_fmt = AV_PIX_FMT_RGBA;
    codec->time_base = {1, 1};
    codec->compression_level = 3;
    // The frame borrows the pixels without a buffer reference, so freeing it leaves them in place.
    frame->data[0] = const_cast<std::uint8_t*>(_bytes.data());
    frame->linesize[0] = _width * 4;
    if (avcodec_open2(codec.get(), encoder, nullptr) < 0 || avcodec_send_frame(codec.get(), frame.get()) < 0 ||
        avcodec_receive_packet(codec.get(), packet.get()) < 0)
        throw std::runtime_error("The picture could not be encoded as a PNG");
    return {reinterpret_cast<const char*>(packet->data), static_cast<std::size_t>(packet->size)};
}

void Image::SavePng(const std::filesystem::path& file) const
{
    Files::Replace(std::filesystem::absolute(file), EncodePng());
}

Image Image::Cropped(int x, int y, int width, int height) const
{
    // In a 100 by 100 picture, (-10, 90, 30, 30) gives left 0, top 90 and a block of 20 by 10. A
    // block wholly outside comes out empty, as the constructor raises negative sizes to 0.
    const int left = std::clamp(x, 0, _width);
    const int top = std::clamp(y, 0, _height);
    Image block(std::min(x + width, _width) - left, std::min(y + height, _height) - top);
    for (int row = 0; block._width > 0 && row < block._height; ++row)
        std::copy_n(&At(left, top + row), block._width, &block.At(0, row));
    return block;
}

Image Image::Resized(int width, int height) const
{
    // The scaler's filters have a limited length, so a great reduction takes several steps.
    constexpr int MaxReduction = 32;
    // 8192 to 100 pixels is a reduction of 81, so the picture goes to 512 first and from there to
    // 100. A target of zero or less skips the divisions and ends at the throw below.
    if (width > 0 && height > 0 && (_width / width > MaxReduction || _height / height > MaxReduction))
        return Resized(std::max(width, _width / 16), std::max(height, _height / 16)).Resized(width, height);

    Image resized(width, height);
    const Owned<SwsContext> scaler(sws_getContext(_width, _height, AV_PIX_FMT_RGBA, width, height, AV_PIX_FMT_RGBA,
                                                  SWS_AREA | SWS_FULL_CHR_H_INP | SWS_FULL_CHR_H_INT, nullptr, nullptr,
                                                  nullptr));
    if (!scaler)
        throw std::invalid_argument("A picture cannot be resized to or from nothing");
    const std::uint8_t* const planes[4] = {_bytes.data()};
    const int strides[4] = {_width * 4};
    ScaleInto(resized, *scaler, planes, strides, _height);
    return resized;
}

void Image::FlipVertically()
{
    std::vector<Color32> spare(static_cast<std::size_t>(_width));
    // With five rows, 0 and 4 swap, then 1 and 3, and 2 stays.
    for (int top = 0, bottom = _height - 1; top < bottom; ++top, --bottom) {
        std::copy_n(&At(0, top), _width, spare.data());
        std::copy_n(&At(0, bottom), _width, &At(0, top));
        std::copy_n(spare.data(), _width, &At(0, bottom));
    }
}

} // namespace ViviruZI::Engine
