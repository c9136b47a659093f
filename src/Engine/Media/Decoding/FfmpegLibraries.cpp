// The media libraries are opened the first time one of their functions is called, not when the program starts: with
// the codecs they bring in they are two libraries in three of those the program loads, and binding them costs tens of
// milliseconds before the first line of the program runs, while the first screen needs only the picture decoders, and
// only once its pictures are read. Each function here stands in for the library's own of the same name.

#include "Engine/Media/Decoding/FfmpegLibraries.h"

#include "Engine/Media/Decoding/DecodingError.h"

#include <fmt/format.h>

#include <mutex>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/hwcontext.h>
#include <libavutil/opt.h>
#include <libavutil/pixdesc.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

namespace ViviruZI::Engine {
namespace {

std::mutex unusableMutex;
/// Why a media library could first not be used: it could not be opened, or lacked a function. Guarded by
/// `unusableMutex`, since decoders run on workers.
std::optional<std::string> firstUnusable;

// The failure handler given to each library below. It keeps the first message for
// `MissingMediaLibrary`, then throws, so that no caller goes on after a failure.
void FailDecoding(const std::string& message)
{
    {
        // The lock ends before the throw. `MissingMediaLibrary` takes it only after its own
        // checks, since those can end up here and would deadlock if it were held across them.
        const std::lock_guard lock(unusableMutex);
        if (!firstUnusable)
            firstUnusable = message;
    }
    throw DecodingError(message);
}

// Stands before the file name in messages, as in "The media library libavutil.so.60 is of version
// ...".
constexpr const char* Kind = "media library";

} // namespace

namespace Detail {

// The major version is pasted into the file name at compile time: 60 gives libavutil.so.60.
// Structures may differ between major versions, so the name must follow the headers that the
// program is built with.
const LazyLibrary AvUtil{"libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR), Kind, FailDecoding};
const LazyLibrary AvCodec{"libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR), Kind, FailDecoding};
const LazyLibrary AvFormat{"libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR), Kind, FailDecoding};
const LazyLibrary SwScale{"libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR), Kind, FailDecoding};
const LazyLibrary SwResample{"libswresample.so." AV_STRINGIFY(LIBSWRESAMPLE_VERSION_MAJOR), Kind, FailDecoding};

} // namespace Detail

// A file that loads under a library's name may still be no such library, or a stub of one: each must give its own
// version, of the major version that the program was built against, and none may have lacked a function so far.
std::optional<std::string> MissingMediaLibrary()
{
    // Refers to the libraries rather than copying them, so the check uses the same objects as the
    // functions below.
    const struct {
        const LazyLibrary& Library;
        const char* VersionFunction;
        unsigned Major;
    } libraries[] = {
        {Detail::AvUtil, "avutil_version", LIBAVUTIL_VERSION_MAJOR},
        {Detail::AvCodec, "avcodec_version", LIBAVCODEC_VERSION_MAJOR},
        {Detail::AvFormat, "avformat_version", LIBAVFORMAT_VERSION_MAJOR},
        {Detail::SwScale, "swscale_version", LIBSWSCALE_VERSION_MAJOR},
        {Detail::SwResample, "swresample_version", LIBSWRESAMPLE_VERSION_MAJOR},
    };
    // The first library that fails ends the check, and the later ones are not looked at.
    for (const auto& [library, versionFunction, major] : libraries) {
        try {
            using Version = unsigned (*)();
            // The cast must match the C signature: these version functions take nothing and return
            // an unsigned number.
            const auto version =
                reinterpret_cast<Version>(FindFunction(library, OpenLibrary(library), versionFunction));
            // FFmpeg keeps the minor and micro versions in the low 16 bits: 60.3.100 is 3933028,
            // and the shift leaves 60.
            if (const unsigned found = version() >> 16; found != major)
                return fmt::format("The {} {} is of version {}, not {}", library.Kind, library.File, found, major);
        } catch (const DecodingError& error) {
            // A failure to open the library or to find the function becomes the answer instead of
            // passing on to the caller.
            return error.what();
        }
    }
    // Reached only when all five libraries gave the right version. What can be left is a function
    // that an earlier call found lacking.
    const std::lock_guard lock(unusableMutex);
    return firstUnusable;
}

} // namespace ViviruZI::Engine

using namespace ViviruZI::Engine::Detail;

// libavutil

NUVARO_STAND_IN AVBufferRef* av_buffer_ref(const AVBufferRef* a)
{
    // Finds the function in libavutil and passes the arguments on unchanged, as the functions
    // below do with their own libraries. The library named must be one that offers the function,
    // or the lookup fails.
    return NUVARO_REAL(AvUtil, av_buffer_ref)(a);
}

NUVARO_STAND_IN void av_channel_layout_default(AVChannelLayout* a, int b)
{
    NUVARO_REAL(AvUtil, av_channel_layout_default)(a, b);
}

NUVARO_STAND_IN void av_dict_free(AVDictionary** a)
{
    NUVARO_REAL(AvUtil, av_dict_free)(a);
}

NUVARO_STAND_IN int av_dict_set(AVDictionary** a, const char* b, const char* c, int d)
{
    return NUVARO_REAL(AvUtil, av_dict_set)(a, b, c, d);
}

NUVARO_STAND_IN AVFrame* av_frame_alloc()
{
    return NUVARO_REAL(AvUtil, av_frame_alloc)();
}

// Copies timestamps and colour tags but not format, size or pixels, which is why `ToPlanar` sets
// those itself.
NUVARO_STAND_IN int av_frame_copy_props(AVFrame* a, const AVFrame* b)
{
    return NUVARO_REAL(AvUtil, av_frame_copy_props)(a, b);
}

NUVARO_STAND_IN void av_frame_free(AVFrame** a)
{
    NUVARO_REAL(AvUtil, av_frame_free)(a);
}

// The frame's format and size must be set first, as the room needed follows from them.
NUVARO_STAND_IN int av_frame_get_buffer(AVFrame* a, int b)
{
    return NUVARO_REAL(AvUtil, av_frame_get_buffer)(a, b);
}

NUVARO_STAND_IN int av_frame_make_writable(AVFrame* a)
{
    return NUVARO_REAL(AvUtil, av_frame_make_writable)(a);
}

// On success the caller owns the reference written to `a`.
NUVARO_STAND_IN int av_hwdevice_ctx_create(AVBufferRef** a, AVHWDeviceType b, const char* c, AVDictionary* d, int e)
{
    return NUVARO_REAL(AvUtil, av_hwdevice_ctx_create)(a, b, c, d, e);
}

NUVARO_STAND_IN const char* av_hwdevice_get_type_name(AVHWDeviceType a)
{
    return NUVARO_REAL(AvUtil, av_hwdevice_get_type_name)(a);
}

NUVARO_STAND_IN int av_hwframe_transfer_data(AVFrame* a, const AVFrame* b, int c)
{
    return NUVARO_REAL(AvUtil, av_hwframe_transfer_data)(a, b, c);
}

// `SilenceFfmpegLog` comes through here, so silencing the log already needs libavutil.
NUVARO_STAND_IN void av_log_set_level(int a)
{
    NUVARO_REAL(AvUtil, av_log_set_level)(a);
}

NUVARO_STAND_IN int av_opt_set(void* a, const char* b, const char* c, int d)
{
    return NUVARO_REAL(AvUtil, av_opt_set)(a, b, c, d);
}

NUVARO_STAND_IN const AVPixFmtDescriptor* av_pix_fmt_desc_get(AVPixelFormat a)
{
    return NUVARO_REAL(AvUtil, av_pix_fmt_desc_get)(a);
}

// `CheckFfmpeg` words its errors through here. Should libavutil be unusable, that error is thrown
// instead.
NUVARO_STAND_IN int av_strerror(int a, char* b, size_t c)
{
    return NUVARO_REAL(AvUtil, av_strerror)(a, b, c);
}

NUVARO_STAND_IN const char* av_version_info()
{
    return NUVARO_REAL(AvUtil, av_version_info)();
}

// libavcodec

NUVARO_STAND_IN int av_new_packet(AVPacket* a, int b)
{
    return NUVARO_REAL(AvCodec, av_new_packet)(a, b);
}

// Packets belong to libavcodec, while frames belong to libavutil.
NUVARO_STAND_IN AVPacket* av_packet_alloc()
{
    return NUVARO_REAL(AvCodec, av_packet_alloc)();
}

NUVARO_STAND_IN void av_packet_free(AVPacket** a)
{
    NUVARO_REAL(AvCodec, av_packet_free)(a);
}

// Drops the payload but keeps the packet, so one packet can serve a whole read loop.
NUVARO_STAND_IN void av_packet_unref(AVPacket* a)
{
    NUVARO_REAL(AvCodec, av_packet_unref)(a);
}

NUVARO_STAND_IN AVCodecContext* avcodec_alloc_context3(const AVCodec* a)
{
    return NUVARO_REAL(AvCodec, avcodec_alloc_context3)(a);
}

// Null when FFmpeg has no decoder for the codec.
NUVARO_STAND_IN const AVCodec* avcodec_find_decoder(AVCodecID a)
{
    return NUVARO_REAL(AvCodec, avcodec_find_decoder)(a);
}

NUVARO_STAND_IN const AVCodec* avcodec_find_encoder(AVCodecID a)
{
    return NUVARO_REAL(AvCodec, avcodec_find_encoder)(a);
}

NUVARO_STAND_IN const AVCodec* avcodec_find_encoder_by_name(const char* a)
{
    return NUVARO_REAL(AvCodec, avcodec_find_encoder_by_name)(a);
}

// Needed after a seek, or frames from before it could still come out.
NUVARO_STAND_IN void avcodec_flush_buffers(AVCodecContext* a)
{
    NUVARO_REAL(AvCodec, avcodec_flush_buffers)(a);
}

NUVARO_STAND_IN void avcodec_free_context(AVCodecContext** a)
{
    NUVARO_REAL(AvCodec, avcodec_free_context)(a);
}

// Null once `b` is past the last entry, which ends the loop in `OfferHardwareDecoding`.
NUVARO_STAND_IN const AVCodecHWConfig* avcodec_get_hw_config(const AVCodec* a, int b)
{
    return NUVARO_REAL(AvCodec, avcodec_get_hw_config)(a, b);
}

NUVARO_STAND_IN const char* avcodec_get_name(AVCodecID a)
{
    return NUVARO_REAL(AvCodec, avcodec_get_name)(a);
}

// A hardware device counts only if the context was given it before this call.
NUVARO_STAND_IN int avcodec_open2(AVCodecContext* a, const AVCodec* b, AVDictionary** c)
{
    return NUVARO_REAL(AvCodec, avcodec_open2)(a, b, c);
}

NUVARO_STAND_IN int avcodec_parameters_to_context(AVCodecContext* a, const AVCodecParameters* b)
{
    return NUVARO_REAL(AvCodec, avcodec_parameters_to_context)(a, b);
}

// A negative result is not always a failure: EAGAIN asks for more packets, and AVERROR_EOF marks
// the end.
NUVARO_STAND_IN int avcodec_receive_frame(AVCodecContext* a, AVFrame* b)
{
    return NUVARO_REAL(AvCodec, avcodec_receive_frame)(a, b);
}

NUVARO_STAND_IN int avcodec_receive_packet(AVCodecContext* a, AVPacket* b)
{
    return NUVARO_REAL(AvCodec, avcodec_receive_packet)(a, b);
}

NUVARO_STAND_IN int avcodec_send_frame(AVCodecContext* a, const AVFrame* b)
{
    return NUVARO_REAL(AvCodec, avcodec_send_frame)(a, b);
}

// A null packet says that no more will come, so that the decoder gives out the frames it still
// holds.
NUVARO_STAND_IN int avcodec_send_packet(AVCodecContext* a, const AVPacket* b)
{
    return NUVARO_REAL(AvCodec, avcodec_send_packet)(a, b);
}

// libavformat

NUVARO_STAND_IN AVRational av_guess_frame_rate(AVFormatContext* a, AVStream* b, AVFrame* c)
{
    return NUVARO_REAL(AvFormat, av_guess_frame_rate)(a, b, c);
}

NUVARO_STAND_IN int av_read_frame(AVFormatContext* a, AVPacket* b)
{
    return NUVARO_REAL(AvFormat, av_read_frame)(a, b);
}

// With `b` at -1, `c` counts in AV_TIME_BASE units, otherwise in the stream's own time base.
NUVARO_STAND_IN int av_seek_frame(AVFormatContext* a, int b, int64_t c, int d)
{
    return NUVARO_REAL(AvFormat, av_seek_frame)(a, b, c, d);
}

NUVARO_STAND_IN void avformat_close_input(AVFormatContext** a)
{
    NUVARO_REAL(AvFormat, avformat_close_input)(a);
}

NUVARO_STAND_IN int avformat_find_stream_info(AVFormatContext* a, AVDictionary** b)
{
    return NUVARO_REAL(AvFormat, avformat_find_stream_info)(a, b);
}

// On failure the context is freed and the pointer nulled, so nothing is left to close.
NUVARO_STAND_IN int avformat_open_input(AVFormatContext** a, const char* b, const AVInputFormat* c, AVDictionary** d)
{
    return NUVARO_REAL(AvFormat, avformat_open_input)(a, b, c, d);
}

// libswscale

NUVARO_STAND_IN void sws_freeContext(SwsContext* a)
{
    NUVARO_REAL(SwScale, sws_freeContext)(a);
}

// Returns `a` when it already fits, and otherwise frees it and makes another, so the old pointer
// must not be used afterwards.
NUVARO_STAND_IN SwsContext* sws_getCachedContext(SwsContext* a, int b, int c, AVPixelFormat d, int e, int f,
                                                 AVPixelFormat g, int h, SwsFilter* i, SwsFilter* j, const double* k)
{
    return NUVARO_REAL(SwScale, sws_getCachedContext)(a, b, c, d, e, f, g, h, i, j, k);
}

NUVARO_STAND_IN const int* sws_getCoefficients(int a)
{
    return NUVARO_REAL(SwScale, sws_getCoefficients)(a);
}

NUVARO_STAND_IN SwsContext* sws_getContext(int a, int b, AVPixelFormat c, int d, int e, AVPixelFormat f, int g,
                                           SwsFilter* h, SwsFilter* i, const double* j)
{
    return NUVARO_REAL(SwScale, sws_getContext)(a, b, c, d, e, f, g, h, i, j);
}

NUVARO_STAND_IN int sws_scale(SwsContext* a, const uint8_t* const* b, const int* c, int d, int e, uint8_t* const* f,
                              const int* g)
{
    return NUVARO_REAL(SwScale, sws_scale)(a, b, c, d, e, f, g);
}

NUVARO_STAND_IN int sws_setColorspaceDetails(SwsContext* a, const int* b, int c, const int* d, int e, int f, int g,
                                             int h)
{
    return NUVARO_REAL(SwScale, sws_setColorspaceDetails)(a, b, c, d, e, f, g, h);
}

// libswresample

NUVARO_STAND_IN SwrContext* swr_alloc()
{
    return NUVARO_REAL(SwResample, swr_alloc)();
}

// A null input flushes what the resampler has held back.
NUVARO_STAND_IN int swr_convert_frame(SwrContext* a, AVFrame* b, const AVFrame* c)
{
    return NUVARO_REAL(SwResample, swr_convert_frame)(a, b, c);
}

// Nulls the caller's pointer too, unlike `sws_freeContext`, which takes the pointer itself.
NUVARO_STAND_IN void swr_free(SwrContext** a)
{
    NUVARO_REAL(SwResample, swr_free)(a);
}
