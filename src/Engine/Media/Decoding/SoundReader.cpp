#include "Engine/Media/Decoding/SoundReader.h"

#include "Engine/Audio/IAudioStream.h"

extern "C" {
#include <libavutil/frame.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {
namespace {

/// A compressed packet leans on those before it, so decoding starts this much early to sound right on arrival.
constexpr double RunUp = 0.2;

/// Timestamps are too coarse to place samples by. They are followed only where the sound really jumps.
constexpr std::int64_t MaxJitterFrames = AudioFormat::SampleRate / 20;

} // namespace

SoundReader::SoundReader(const std::filesystem::path& path) : _decoder(path, StreamKind::Sound) {}

void SoundReader::Seek(double seconds, const std::stop_token&)
{
    _decoder.Seek(seconds - RunUp);
    _resampler.reset();
    _nextFrame.reset();
    _firstWantedFrame = AudioFormat::FrameAt(seconds);
}

std::optional<SoundReader::Item> SoundReader::Next(double)
{
    for (;;) {
        const auto frame = _decoder.Next();
        if (!frame && !_resampler)
            return std::nullopt;

        if (const auto time = frame ? _decoder.TimeOf(*frame) : std::nullopt) {
            const std::int64_t stamped = AudioFormat::FrameAt(*time);
            if (!_nextFrame || std::abs(stamped - *_nextFrame) > MaxJitterFrames)
                _nextFrame = stamped;
        }
        std::vector<float> samples = Resample(frame.get());
        const std::int64_t begin = _nextFrame.value_or(0);
        const std::int64_t end = begin + std::ssize(samples) / AudioFormat::Channels;
        _nextFrame = end;

        const std::int64_t first = std::max(begin, _firstWantedFrame);
        if (first < end) {
            samples.erase(samples.begin(), samples.begin() + (first - begin) * AudioFormat::Channels);
            return Item{AudioFormat::TimeOf(first), AudioFormat::TimeOf(end), std::move(samples)};
        }
    }
}

std::vector<float> SoundReader::Resample(AVFrame* frame)
{
    const FfmpegHandle<AVFrame> output(av_frame_alloc());
    output->format = AV_SAMPLE_FMT_FLT;
    output->sample_rate = AudioFormat::SampleRate;
    // Mono is widened here, since FFmpeg would make it 3 dB quieter.
    const bool isMono = frame ? frame->ch_layout.nb_channels == 1 : _wasMono;
    _wasMono = isMono;
    av_channel_layout_default(&output->ch_layout, isMono ? 1 : AudioFormat::Channels);
    if (frame && frame->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC)
        av_channel_layout_default(&frame->ch_layout, frame->ch_layout.nb_channels);

    // A fresh resampler takes its settings from the frame, which also serves a stream that changes format.
    if (!_resampler || swr_convert_frame(_resampler.get(), output.get(), frame) < 0) {
        _resampler.reset(swr_alloc());
        CheckFfmpeg(swr_convert_frame(_resampler.get(), output.get(), frame), "converting sound");
    }
    if (!frame)
        _resampler.reset();

    const auto* converted = reinterpret_cast<const float*>(output->data[0]);
    std::vector<float> samples(static_cast<std::size_t>(output->nb_samples) * AudioFormat::Channels);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = converted[isMono ? i / AudioFormat::Channels : i];
    return samples;
}

} // namespace ViviruZI::Engine
