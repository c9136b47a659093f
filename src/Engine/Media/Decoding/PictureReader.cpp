/*
 * Decodes the pictures of a video and hands them out as planar 8-bit YUV in main memory. `Seek`
 * leaves in `_found` the picture showing at the target and the one after it, and `Next` empties
 * that queue before it decodes further. Each picture is then fetched from the hardware if need be,
 * converted if its layout differs, and wrapped with its planes, matrix and range.
 */
#include "Engine/Media/Decoding/PictureReader.h"

extern "C" {
#include <libavutil/frame.h>
#include <libavutil/hwcontext.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <fmt/format.h>

#include <algorithm>

namespace ViviruZI::Engine {
namespace {

/// Absorbs the rounding of timestamps, so that a seek to a frame's own time finds that frame.
constexpr double TimeTolerance = 0.001;

/// Frames are left out only when they are this many frames overdue.
constexpr double OverdueFrames = 2;

const AVPixFmtDescriptor& FormatOf(const AVFrame& frame)
{
    return *av_pix_fmt_desc_get(static_cast<AVPixelFormat>(frame.format));
}

// Three separate planes are wanted. NV12, which keeps both chroma channels in plane 1, fails here,
// and so does a frame stored bottom up, with a negative line size.
bool IsPlanarYuv8(const AVFrame& frame)
{
    const AVPixFmtDescriptor& format = FormatOf(frame);
    return format.nb_components >= 3 && (format.flags & AV_PIX_FMT_FLAG_RGB) == 0 && format.comp[0].depth == 8 &&
           format.comp[1].plane == 1 && format.comp[2].plane == 2 && frame.linesize[0] > 0;
}

ColorMatrix MatrixOf(const AVFrame& frame)
{
    switch (frame.colorspace) {
    case AVCOL_SPC_BT709: return ColorMatrix::Bt709;
    case AVCOL_SPC_BT470BG:
    case AVCOL_SPC_SMPTE170M: return ColorMatrix::Bt601;
    case AVCOL_SPC_BT2020_NCL:
    case AVCOL_SPC_BT2020_CL: return ColorMatrix::Bt2020;
    default:
        // By convention an untagged picture follows the standard of its size.
        return frame.width >= 1280 || frame.height > 576 ? ColorMatrix::Bt709 : ColorMatrix::Bt601;
    }
}

VideoFrame Wrap(FfmpegHandle<AVFrame> frame)
{
    const AVPixFmtDescriptor& format = FormatOf(*frame);
    VideoFrame wrapped;
    for (std::size_t i = 0; i < wrapped.Planes.size(); ++i) {
        // Chroma sizes round up: 5 pixels at a shift of 1 need 3.
        wrapped.Planes[i] = {frame->data[i], AV_CEIL_RSHIFT(frame->width, i == 0 ? 0 : format.log2_chroma_w),
                             AV_CEIL_RSHIFT(frame->height, i == 0 ? 0 : format.log2_chroma_h), frame->linesize[i]};
    }
    wrapped.Matrix = MatrixOf(*frame);
    wrapped.FullRange = frame->color_range == AVCOL_RANGE_JPEG;
    // The planes point into the frame, so `Storage` must live as long as they are read. The shared
    // pointer takes over the way the frame is freed as well.
    wrapped.Storage = std::shared_ptr<AVFrame>(std::move(frame));
    return wrapped;
}

FfmpegHandle<AVFrame> InMainMemory(FfmpegHandle<AVFrame> frame)
{
    if (!frame->hw_frames_ctx)
        return frame;
    FfmpegHandle<AVFrame> copy(av_frame_alloc());
    CheckFfmpeg(av_hwframe_transfer_data(copy.get(), frame.get(), 0), "fetching a picture");
    av_frame_copy_props(copy.get(), frame.get());
    return copy;
}

} // namespace

PictureReader::PictureReader(const std::filesystem::path& path)
    : _decoder(path, StreamKind::Picture), _frameLength(1 / (Info().FrameRate > 0 ? Info().FrameRate : 30))
{
}

void PictureReader::Seek(double seconds, const std::stop_token& stop)
{
    // The last frame must survive the skipping, since it is what a seek to the very end shows.
    const double target = std::min(seconds, Info().Duration - _frameLength / 2);
    // At 25 frames a second, a target of 5 s gives 4.92 s here.
    _decoder.SkipBefore(target - OverdueFrames * _frameLength);

    // A key frame can be stored before pictures that are shown before it, and then it lands too late.
    for (double runUp = 0; !stop.stop_requested(); runUp = 2 * runUp + 0.5) {
        // The run-up grows from 0 to 0.5, 1.5 and 3.5 s, until a picture at or before the target
        // turns up or the start of the file is reached.
        _decoder.Seek(target - runUp);
        if (DecodeUpTo(target, stop) || runUp >= target)
            return;
    }
}

// Only the picture after it tells that a picture is the one showing, as frames need not be evenly spaced.
bool PictureReader::DecodeUpTo(double target, const std::stop_token& stop)
{
    _found.clear();
    bool reached = false;
    while (auto decoded = stop.stop_requested() ? std::nullopt : Decode()) {
        // With frames at 0.96, 1.00 and 1.04 and a target of 1.00, 0.96 gives way to 1.00, and
        // 1.04 ends the loop but stays queued, as the decoder will not give it again.
        const bool isLater = decoded->Start > target + TimeTolerance;
        if (!isLater)
            _found.clear();
        _found.push_back(std::move(*decoded));
        if (isLater)
            break;
        reached = true;
    }
    // False when even the first picture came too late. It stays in `_found`, and is what shows if
    // no longer run-up is possible.
    return reached;
}

std::optional<PictureReader::Item> PictureReader::Next(double playhead)
{
    _decoder.SkipBefore(std::min(playhead, Info().Duration) - OverdueFrames * _frameLength);
    std::optional<Decoded> decoded;
    if (_found.empty()) {
        decoded = Decode();
    } else {
        decoded = std::move(_found.front());
        _found.pop_front();
    }

    if (decoded)
        return Item{decoded->Start, decoded->End, Wrap(ToPlanar(std::move(decoded->Frame)))};
    // Running out of pictures is a normal end only if some were decoded and the file is not cut
    // short there.
    if (_decodedUntil == 0 || _decoder.IsCutShortAt(_decodedUntil))
        throw DecodingError(fmt::format("the picture breaks off at {:.1f} s", _decodedUntil));
    return std::nullopt;
}

std::optional<PictureReader::Decoded> PictureReader::Decode()
{
    auto frame = _decoder.Next();
    if (!frame)
        return std::nullopt;
    // A frame without a time starts where the one before it ended.
    const double start = _decoder.TimeOf(*frame).value_or(_decodedUntil);
    const double duration = _decoder.DurationOf(*frame);
    _decodedUntil = start + (duration > 0 ? duration : _frameLength);
    return Decoded{start, _decodedUntil, std::move(frame)};
}

FfmpegHandle<AVFrame> PictureReader::ToPlanar(FfmpegHandle<AVFrame> frame)
{
    frame = InMainMemory(std::move(frame));
    if (IsPlanarYuv8(*frame))
        return frame;

    FfmpegHandle<AVFrame> planar(av_frame_alloc());
    av_frame_copy_props(planar.get(), frame.get());
    planar->format = AV_PIX_FMT_YUV420P;
    planar->width = frame->width;
    planar->height = frame->height;
    // The tags copied from an RGB frame do not fit the YUV made from it. With these, `MatrixOf`
    // gives Bt601 and `FullRange` is false.
    if ((FormatOf(*frame).flags & AV_PIX_FMT_FLAG_RGB) != 0) {
        planar->colorspace = AVCOL_SPC_SMPTE170M;
        planar->color_range = AVCOL_RANGE_MPEG;
    }
    CheckFfmpeg(av_frame_get_buffer(planar.get(), 0), "making room for a picture");

    // The call may free the old context, so the handle gives it up first and then takes whatever
    // comes back.
    _converter.reset(sws_getCachedContext(_converter.release(), frame->width, frame->height,
                                          static_cast<AVPixelFormat>(frame->format), frame->width, frame->height,
                                          AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr));
    if (!_converter)
        throw DecodingError(fmt::format("pictures in {} cannot be shown", FormatOf(*frame).name));
    sws_scale(_converter.get(), frame->data, frame->linesize, 0, frame->height, planar->data, planar->linesize);
    return planar;
}

} // namespace ViviruZI::Engine
