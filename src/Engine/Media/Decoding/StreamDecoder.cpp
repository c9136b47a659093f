/*
 * Opens a local file with FFmpeg, picks one stream and turns its packets into frames. The
 * constructor runs `OpenFile`, the choice of stream, `Describe` and `OpenCodec` in that order,
 * since each step reads what earlier ones stored. From then on `Next` takes frames from the codec
 * and calls `Feed` for another packet when the codec has none to give. Times are passed in and out
 * as seconds from the file's own start; `_origin` and the stream's time base convert them both
 * ways.
 */
#include "Engine/Media/Decoding/StreamDecoder.h"

#include "Engine/Media/Decoding/HardwareDecoding.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <span>
#include <string_view>
#include <thread>

namespace ViviruZI::Engine {
namespace {

/// Plain containers only. Playlists and concatenation scripts would let a downloaded file open other files.
constexpr const char* AllowedFormats = "mov,matroska,mp3,aac,wav,ogg,flac";

/// Encoders pad sound to whole packets; a tail this short is not worth holding the last picture for.
constexpr double SoundPadding = 0.1;

// Seconds by which a stream may fall short of its declared length and still count as whole: with
// 60 declared, giving out at 59.2 is accepted, at 58.5 it is not.
constexpr double CutShortMargin = 1;

AVStream* FindStream(const AVFormatContext& file, AVMediaType type)
{
    for (AVStream* stream : std::span(file.streams, file.nb_streams)) {
        // Cover art is stored as a video stream, so without this test a song with a cover would
        // seem to have a picture.
        const bool isCoverArt = (stream->disposition & AV_DISPOSITION_ATTACHED_PIC) != 0;
        if (stream->codecpar->codec_type == type && !isCoverArt)
            return stream;
    }
    return nullptr;
}

// In seconds, or 0 for a null stream or one without a declared length, so callers can compare
// lengths without checking first.
double LengthOf(const AVStream* stream)
{
    return stream && stream->duration > 0 ? static_cast<double>(stream->duration) * av_q2d(stream->time_base) : 0;
}

/// An MP4's index says all that is needed, which spares decoding a trial frame at every open.
bool DescribesItself(const AVFormatContext& file)
{
    return std::string_view(file.iformat->name).starts_with("mov") && file.nb_streams > 0 &&
           LengthOf(file.streams[0]) > 0;
}

/// Each thread holds a frame of its own, so a picture gets no more of them than its size calls for.
int ThreadsFor(int width, int height)
{
    // Widened before multiplying, so large sizes cannot overflow an int. For example, 1920 x 1080
    // is 2073600 pixels, above 854 x 480 but not above 1920 x 1088, so it wants 2 threads. An
    // unknown processor count is reported as 0 and becomes 1.
    const std::int64_t pixels = std::int64_t{width} * height;
    const int wanted = pixels > 4096 * 2160 ? 8 : pixels > 1920 * 1088 ? 4 : pixels > 854 * 480 ? 2 : 1;
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, wanted);
}

/// The options of opening a file, freed on every way out: the call that takes them throws when its library is missing.
struct OpenOptions {
    AVDictionary* Entries = nullptr;

    OpenOptions() = default;
    OpenOptions(const OpenOptions&) = delete;
    OpenOptions& operator=(const OpenOptions&) = delete;
    // None were set when the library that frees them could not be opened either.
    ~OpenOptions()
    {
        if (Entries)
            av_dict_free(&Entries);
    }
};

} // namespace

StreamDecoder::StreamDecoder(const std::filesystem::path& path, StreamKind kind) : _packet(av_packet_alloc())
{
    OpenFile(path);
    _stream = FindStream(*_file, kind == StreamKind::Picture ? AVMEDIA_TYPE_VIDEO : AVMEDIA_TYPE_AUDIO);
    if (!_stream)
        throw MissingStream();
    // Lets the demuxer leave out packets of the other streams. `Feed` still compares the stream
    // index, as some may come through.
    for (AVStream* stream : std::span(_file->streams, _file->nb_streams))
        stream->discard = stream == _stream ? AVDISCARD_DEFAULT : AVDISCARD_ALL;
    // Must come before `OpenCodec`, which chooses its thread count by the size stored here.
    Describe();
    OpenCodec();
}

void StreamDecoder::Seek(double seconds)
{
    // Rounded down, so that the target never lies after the time asked for: 1.99 s in ticks of
    // 1/25 s is 49.75 and becomes 49.
    const auto target = static_cast<std::int64_t>(std::floor((seconds + _origin) / av_q2d(_stream->time_base)));
    // Fails when no key frame lies at or before the target, as can happen near the start; the
    // second try then accepts a later one.
    if (av_seek_frame(_file.get(), _stream->index, target, AVSEEK_FLAG_BACKWARD) < 0)
        CheckFfmpeg(av_seek_frame(_file.get(), _stream->index, target, 0), "seeking");
    // Drops frames of the old position and ends the draining that `Feed` may have begun. Without
    // it, a codec that had reached the end would take no more packets.
    avcodec_flush_buffers(_codec.get());
    _drained = false;
}

FfmpegHandle<AVFrame> StreamDecoder::Next()
{
    FfmpegHandle<AVFrame> frame(av_frame_alloc());
    for (;;) {
        // A negative result means that the codec needs input or met an error. Both lead to another
        // packet, which is how damage is passed over. Once drained, it means the end.
        const int result = avcodec_receive_frame(_codec.get(), frame.get());
        if (result >= 0)
            return frame;
        if (_drained)
            return nullptr;
        Feed();
    }
}

std::optional<double> StreamDecoder::TimeOf(const AVFrame& frame) const
{
    if (frame.best_effort_timestamp == AV_NOPTS_VALUE)
        return std::nullopt;
    return SecondsAt(frame.best_effort_timestamp);
}

double StreamDecoder::DurationOf(const AVFrame& frame) const
{
#if LIBAVUTIL_VERSION_MAJOR >= 58
    const std::int64_t ticks = frame.duration;
#else
    const std::int64_t ticks = frame.pkt_duration;
#endif
    return static_cast<double>(ticks) * av_q2d(_stream->time_base);
}

bool StreamDecoder::IsCutShortAt(double seconds) const
{
    // Without a declared length this compares with -1, so no time from 0 on counts as cut short.
    return seconds < LengthOf(_stream) - CutShortMargin;
}

void StreamDecoder::OpenFile(const std::filesystem::path& path)
{
    SilenceFfmpegLog();

    std::error_code ignored;
    if (!std::filesystem::is_regular_file(path, ignored))
        throw DecodingError("there is no such file");

    OpenOptions options;
    av_dict_set(&options.Entries, "protocol_whitelist", "file", 0);
    av_dict_set(&options.Entries, "format_whitelist", AllowedFormats, 0);
    AVFormatContext* file = nullptr;
    // The prefix keeps a path that contains a colon from being read as the name of a protocol.
    CheckFfmpeg(avformat_open_input(&file, ("file:" + path.string()).c_str(), nullptr, &options.Entries),
                "opening the file");
    _file.reset(file);

    if (!DescribesItself(*file))
        CheckFfmpeg(avformat_find_stream_info(file, nullptr), "reading the file");
    // Some files do not begin at 0. A start of 1400000 microseconds gives an origin of 1.4, and a
    // frame stamped 1.4 s is then reported at 0.
    if (file->start_time != AV_NOPTS_VALUE)
        _origin = static_cast<double>(file->start_time) / AV_TIME_BASE;
}

void StreamDecoder::Describe()
{
    AVStream* picture = FindStream(*_file, AVMEDIA_TYPE_VIDEO);
    const AVStream* sound = FindStream(*_file, AVMEDIA_TYPE_AUDIO);
    _info.HasVideo = picture != nullptr;
    _info.HasAudio = sound != nullptr;

    _info.Duration = LengthOf(picture);
    // The picture decides unless the sound is clearly longer: with 10 s of picture, 10.05 s of
    // sound leaves 10, while 10.5 s makes it 10.5.
    if (!picture || LengthOf(sound) > _info.Duration + SoundPadding)
        _info.Duration = LengthOf(sound);
    if (_info.Duration <= 0 && _file->duration > 0)
        _info.Duration = static_cast<double>(_file->duration) / AV_TIME_BASE;

    if (picture) {
        _info.Width = picture->codecpar->width;
        _info.Height = picture->codecpar->height;
        const AVRational rate =
            picture->avg_frame_rate.num > 0 ? picture->avg_frame_rate : av_guess_frame_rate(_file.get(), picture, {});
        _info.FrameRate = rate.den > 0 ? av_q2d(rate) : 0;
    }
}

void StreamDecoder::OpenCodec()
{
    const AVCodec* codec = avcodec_find_decoder(_stream->codecpar->codec_id);
    if (!codec)
        throw DecodingError(fmt::format("no decoder for {}", avcodec_get_name(_stream->codecpar->codec_id)));

    _codec.reset(avcodec_alloc_context3(codec));
    CheckFfmpeg(avcodec_parameters_to_context(_codec.get(), _stream->codecpar), "preparing the decoder");
    // The codec parameters do not carry the unit of the packets' timestamps, so it is handed over
    // separately.
    _codec->pkt_timebase = _stream->time_base;
    if (codec->type == AVMEDIA_TYPE_VIDEO) {
        _codec->thread_count = ThreadsFor(_info.Width, _info.Height);
        _info.Backend = fmt::format("{}/{}", codec->name, OfferHardwareDecoding(*_codec).value_or("software"));
    }
    CheckFfmpeg(avcodec_open2(_codec.get(), codec, nullptr), "starting the decoder");
}

void StreamDecoder::Feed()
{
    if (av_read_frame(_file.get(), _packet.get()) < 0) {
        // A null packet makes the codec give out the frames that it still holds back. Read errors
        // end the stream this way too; `IsCutShortAt` helps to tell them from a real end.
        avcodec_send_packet(_codec.get(), nullptr);
        _drained = true;
        return;
    }
    if (_packet->stream_index == _stream->index) {
        // Packets without a timestamp are decoded in full, as nothing shows that they are early.
        const bool unwanted = _packet->pts != AV_NOPTS_VALUE && SecondsAt(_packet->pts) < _skipBefore;
        _codec->skip_frame = unwanted ? AVDISCARD_NONREF : AVDISCARD_DEFAULT;
        avcodec_send_packet(_codec.get(), _packet.get());
    }
    // The same packet is reused for the next read, so its data is released whichever stream it
    // came from.
    av_packet_unref(_packet.get());
}

double StreamDecoder::SecondsAt(std::int64_t timestamp) const
{
    return static_cast<double>(timestamp) * av_q2d(_stream->time_base) - _origin;
}

} // namespace ViviruZI::Engine
