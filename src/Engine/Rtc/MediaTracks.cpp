#include "Engine/Rtc/MediaTracks.h"

#include "Engine/Rtc/PeerPipeline.h"

#include <gst/app/gstappsrc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ViviruZI::Engine {
namespace {

/// A gap in the pushed sound longer than this is a pause, which the stream's timing keeps.
constexpr GstClockTime ResumeAfter = 200 * GST_MSECOND;

/// How far a stamp may run ahead of the clock, for the rounding of the blocks' lengths.
constexpr GstClockTime AheadAllowed = 2 * GST_MSECOND;

GstClockTime DurationOf(size_t samples, int sampleRate)
{
    return gst_util_uint64_scale(samples, GST_SECOND, static_cast<guint64>(sampleRate));
}

} // namespace

AudioSender::~AudioSender()
{
    if (_native && !_native->Disposed.exchange(true))
        gst_app_src_end_of_stream(GST_APP_SRC(_native->Source));
}

void AudioSender::Push(std::span<const float> samples, int sampleRate)
{
    auto native = _native;
    if (!native || native->Disposed)
        throw RtcError("the microphone track is gone");
    if (samples.empty() || sampleRate <= 0)
        return;
    GstBuffer* buffer = nullptr;
    {
        std::lock_guard lock(native->Lock);
        samples = samples.subspan(native->Stamp(samples.size(), sampleRate));
        if (samples.empty())
            return;
        buffer = gst_buffer_new_allocate(nullptr, samples.size_bytes(), nullptr);
        gst_buffer_fill(buffer, 0, samples.data(), samples.size_bytes());
        const auto duration = DurationOf(samples.size(), sampleRate);
        GST_BUFFER_DURATION(buffer) = duration;
        if (GST_CLOCK_TIME_IS_VALID(native->Next)) {
            GST_BUFFER_PTS(buffer) = GST_BUFFER_DTS(buffer) = native->Next;
            native->Next += duration;
        }
        if (native->Rate != sampleRate) {
            native->Rate = sampleRate;
            auto* caps =
                gst_caps_new_simple("audio/x-raw", "format", G_TYPE_STRING, "F32LE", "rate", G_TYPE_INT, sampleRate,
                                    "channels", G_TYPE_INT, 1, "layout", G_TYPE_STRING, "interleaved", nullptr);
            gst_app_src_set_caps(GST_APP_SRC(native->Source), caps);
            gst_caps_unref(caps);
        }
    }
    if (gst_app_src_push_buffer(GST_APP_SRC(native->Source), buffer) != GST_FLOW_OK)
        throw RtcError("the microphone track refused the sound");
}

// Sound is stamped by how much of it went before, not by when it is handed over: a block that comes late holds sound
// recorded earlier, and stamped on arrival it would overlap the block before, which a receiver throws away as late.
// Only after a pause in the sound does the stamp move on to the clock. Nor may a stamp run ahead of the clock: the
// media stack holds every packet until the clock reaches its stamp, so sound stamped ahead waits that long on its way
// out, for the whole call. A first block that holds more than the pipeline has run, or a microphone a little faster
// than the clock, would do that; the part of the block that is too much is left out instead.
size_t AudioSender::Native::Stamp(size_t count, int sampleRate)
{
    const auto now = gst_element_get_current_running_time(Source);
    if (!GST_CLOCK_TIME_IS_VALID(now))
        return 0;
    const auto duration = DurationOf(count, sampleRate);
    const auto recorded = now > duration ? now - duration : 0;
    if (!GST_CLOCK_TIME_IS_VALID(Next) || recorded > Next + ResumeAfter)
        Next = recorded;
    if (Next + duration <= now + AheadAllowed)
        return 0;
    return std::min(count, static_cast<size_t>(gst_util_uint64_scale(Next + duration - now,
                                                                     static_cast<guint64>(sampleRate), GST_SECOND)));
}

VideoSender::~VideoSender() = default;

void VideoSender::Push(const Image& picture)
{
    if (!_native || picture.Width() == 0 || picture.Height() == 0)
        return;
    {
        std::lock_guard lock(_native->Lock);
        if (_native->Width != picture.Width() || _native->Height != picture.Height()) {
            _native->Width = picture.Width();
            _native->Height = picture.Height();
            auto* caps = gst_caps_new_simple("video/x-raw", "format", G_TYPE_STRING, "RGBA", "width", G_TYPE_INT,
                                             picture.Width(), "height", G_TYPE_INT, picture.Height(), "framerate",
                                             gst_fraction_get_type(), 0, 1, nullptr);
            gst_app_src_set_caps(GST_APP_SRC(_native->Source), caps);
            gst_caps_unref(caps);
        }
    }
    auto bytes = picture.Pixels().size_bytes();
    auto* buffer = gst_buffer_new_allocate(nullptr, bytes, nullptr);
    gst_buffer_fill(buffer, 0, picture.Pixels().data(), bytes);
    gst_app_src_push_buffer(GST_APP_SRC(_native->Source), buffer);
}

bool RemoteAudioStream::Read(std::span<float> block)
{
    Take(block);
    std::lock_guard lock(_lock);
    return !_ended || !_pending.empty();
}

size_t RemoteAudioStream::Take(std::span<float> block)
{
    std::lock_guard lock(_lock);
    auto taken = std::min(block.size(), _pending.size());
    std::copy_n(_pending.begin(), taken, block.begin());
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(taken));
    // Sound that is still waiting after every take of a whole window is delay that no late packet needed: all of it
    // but a little goes, so that a burst after a stall, or a slow start, does not delay every word that follows. It
    // goes where it is quiet, between words, and a window that ends inside a word waits for the next pause.
    if (taken < block.size())
        _leastLeft = 0;
    _leastLeft = std::min(_leastLeft, _pending.size());
    if ((_takenInWindow += taken) < TrimWindow)
        return taken;
    if (_leastLeft > TrimSlack) {
        const auto excess = _leastLeft - TrimSlack;
        const auto loudest =
            std::ranges::max(std::span(_pending).first(excess), {}, [](float sample) { return std::abs(sample); });
        if (std::abs(loudest) > QuietPeak)
            return taken;
        CutFront(excess);
    }
    _takenInWindow = 0;
    _leastLeft = SIZE_MAX;
    return taken;
}

void RemoteAudioStream::Append(std::span<const float> samples)
{
    // A backlog beyond 150 ms is cut back to 60 ms at once.
    constexpr size_t most = AudioFormat::SampleRate * Channels * 15 / 100;
    constexpr size_t kept = AudioFormat::SampleRate * Channels * 6 / 100;
    std::lock_guard lock(_lock);
    _pending.insert(_pending.end(), samples.begin(), samples.end());
    if (_pending.size() > most)
        CutFront(_pending.size() - kept);
}

// The sound that was due next fades into the sound that is kept over 5 ms, where a bare cut would join two unrelated
// waves and click.
void RemoteAudioStream::CutFront(size_t count)
{
    constexpr size_t fadeFrames = AudioFormat::SampleRate / 200;
    count -= count % Channels;
    const auto frames = std::min(fadeFrames, (_pending.size() - count) / Channels);
    if (count == 0 || frames == 0)
        return;
    const auto keptFrom = _pending.begin() + static_cast<std::ptrdiff_t>(count);
    for (size_t frame = 0; frame < frames; ++frame) {
        const float weight = (static_cast<float>(frame) + 0.5f) / static_cast<float>(frames);
        for (size_t channel = 0; channel < Channels; ++channel) {
            const size_t at = frame * Channels + channel;
            keptFrom[static_cast<std::ptrdiff_t>(at)] =
                std::lerp(_pending[at], keptFrom[static_cast<std::ptrdiff_t>(at)], weight);
        }
    }
    _pending.erase(_pending.begin(), keptFrom);
}

} // namespace ViviruZI::Engine
