#include "Engine/Media/Encoding/H264Encoder.h"

#include "Core/Log.h"
#include "Engine/LogCategories.h"
#include "Engine/Media/Decoding/Ffmpeg.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <stdexcept>
#include <tuple>

#ifdef __linux__
#include <sys/resource.h>
#include <unistd.h>
#endif

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace ViviruZI::Engine {

namespace {

/// Two pictures wait at most: enough to ride out one slow picture, little enough to stay live.
constexpr std::size_t WaitingLimit = 2;

/// The frames of the headset come first: when the processor is short, the stream drops a picture rather than the
/// headset a frame. Linux gives each thread a priority of its own.
void YieldToTheFrames()
{
#ifdef __linux__
    constexpr int Lower = 10;
    const auto thread = static_cast<id_t>(gettid());
    errno = 0;
    const int current = getpriority(PRIO_PROCESS, thread);
    if (errno == 0)
        setpriority(PRIO_PROCESS, thread, std::min(current + Lower, 19));
#endif
}

} // namespace

struct H264Encoder::Codec {
    FfmpegHandle<AVCodecContext> Context;
    FfmpegHandle<SwsContext> Converter;
    FfmpegHandle<AVFrame> Frame;
    FfmpegHandle<AVPacket> Packet;
};

H264Encoder::H264Encoder(H264Settings settings, Sink sink)
    : _settings(settings), _sink(std::move(sink)), _codec(std::make_unique<Codec>())
{
    SilenceFfmpegLog();
    const AVCodec* encoder = avcodec_find_encoder_by_name("libx264");
    if (!encoder)
        encoder = avcodec_find_encoder(AV_CODEC_ID_H264);
    if (!encoder)
        throw std::runtime_error("This system's video libraries have no H.264 encoder");

    _codec->Context.reset(avcodec_alloc_context3(encoder));
    AVCodecContext& context = *_codec->Context;
    context.width = settings.Size.x;
    context.height = settings.Size.y;
    context.pix_fmt = AV_PIX_FMT_YUV420P;
    context.time_base = {1, settings.FramesPerSecond};
    context.framerate = {settings.FramesPerSecond, 1};
    context.bit_rate = static_cast<std::int64_t>(settings.BitrateKbps) * 1000;
    context.gop_size = settings.FramesPerSecond * settings.KeyPictureSeconds;
    context.max_b_frames = 0;
    // One thread, the encoder's own, so that all of the encoding runs at its priority.
    context.thread_count = 1;
    av_opt_set(context.priv_data, "preset", "veryfast", 0);
    av_opt_set(context.priv_data, "tune", "zerolatency", 0);
    // Access unit delimiters let a receiver cut the stream into pictures without parsing slices.
    av_opt_set(context.priv_data, "x264-params", "aud=1", 0);
    if (avcodec_open2(&context, encoder, nullptr) < 0)
        throw std::runtime_error("The H.264 encoder could not be opened");

    _codec->Converter.reset(sws_getContext(settings.Size.x, settings.Size.y, AV_PIX_FMT_RGBA, settings.Size.x,
                                           settings.Size.y, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr,
                                           nullptr));
    _codec->Frame.reset(av_frame_alloc());
    _codec->Frame->width = settings.Size.x;
    _codec->Frame->height = settings.Size.y;
    _codec->Frame->format = AV_PIX_FMT_YUV420P;
    _codec->Packet.reset(av_packet_alloc());
    if (!_codec->Converter || av_frame_get_buffer(_codec->Frame.get(), 0) < 0)
        throw std::runtime_error("The H.264 encoder's pictures could not be made");

    _thread = std::jthread([this] { Run(); });
}

H264Encoder::~H264Encoder()
{
    {
        const std::scoped_lock lock(_mutex);
        _stopping = true;
    }
    _wake.notify_one();
    _thread = {};
}

void H264Encoder::Submit(CapturedPixels pixels, TimePoint shownAt)
{
    if (!pixels)
        return;
    {
        const std::scoped_lock lock(_mutex);
        if (_waiting.size() >= WaitingLimit)
            _waiting.pop_front();
        _waiting.emplace_back(std::move(pixels), shownAt);
    }
    _wake.notify_one();
}

void H264Encoder::Run()
{
    YieldToTheFrames();
    AVCodecContext& context = *_codec->Context;
    AVFrame& frame = *_codec->Frame;
    std::int64_t index = 0;
    // When each picture given to the codec and not yet returned by it was shown, by its index.
    std::map<std::int64_t, TimePoint> shown;
    for (;;) {
        CapturedPixels pixels;
        TimePoint shownAt;
        {
            std::unique_lock lock(_mutex);
            _wake.wait(lock, [this] { return _stopping || !_waiting.empty(); });
            if (_stopping)
                return;
            std::tie(pixels, shownAt) = std::move(_waiting.front());
            _waiting.pop_front();
        }

        if (av_frame_make_writable(&frame) < 0)
            continue;
        // OpenGL gives the bottom row first: start at the last row and step backwards.
        const int stride = _settings.Size.x * 4;
        const std::uint8_t* const planes[4] = {pixels->data() +
                                               static_cast<std::ptrdiff_t>(stride) * (_settings.Size.y - 1)};
        const int strides[4] = {-stride};
        sws_scale(_codec->Converter.get(), planes, strides, 0, _settings.Size.y, frame.data, frame.linesize);
        shown[index] = shownAt;
        frame.pts = index++;
        frame.pict_type = _keyRequested.exchange(false) ? AV_PICTURE_TYPE_I : AV_PICTURE_TYPE_NONE;

        if (avcodec_send_frame(&context, &frame) < 0) {
            Log::Error(Logs::Remote, "The H.264 encoder refused a picture");
            continue;
        }
        while (avcodec_receive_packet(&context, _codec->Packet.get()) == 0) {
            AVPacket& packet = *_codec->Packet;
            const auto at = shown.find(packet.pts);
            EncodedPicture picture{{reinterpret_cast<const char*>(packet.data), static_cast<std::size_t>(packet.size)},
                                   packet.pts,
                                   (packet.flags & AV_PKT_FLAG_KEY) != 0,
                                   at != shown.end() ? at->second : shownAt};
            shown.erase(shown.begin(), at == shown.end() ? at : std::next(at));
            av_packet_unref(&packet);
            _sink(std::move(picture));
        }
    }
}

} // namespace ViviruZI::Engine
