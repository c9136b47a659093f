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
    auto* buffer = gst_buffer_new_allocate(nullptr, samples.size_bytes(), nullptr);
    gst_buffer_fill(buffer, 0, samples.data(), samples.size_bytes());
    const auto duration = gst_util_uint64_scale(samples.size(), GST_SECOND, static_cast<guint64>(sampleRate));
    GST_BUFFER_DURATION(buffer) = duration;
    {
        std::lock_guard lock(native->Lock);
        // Sound is stamped by how much of it went before, not by when it is handed over: a block that comes late
        // holds sound recorded earlier, and stamped on arrival it would overlap the block before, which a receiver
        // throws away as late. Only after a pause in the sound does the stamp move on to the clock.
        if (const auto now = gst_element_get_current_running_time(native->Source); GST_CLOCK_TIME_IS_VALID(now)) {
            const auto recorded = now > duration ? now - duration : 0;
            if (!GST_CLOCK_TIME_IS_VALID(native->Next) || recorded > native->Next + ResumeAfter)
                native->Next = recorded;
        }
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
    return taken;
}

void RemoteAudioStream::Append(std::span<const float> samples)
{
    // A backlog beyond 150 ms is cut back to 60 ms: a late start or a burst after a stall must not delay every word
    // that follows. The sound that was due next fades into the sound that is kept over 5 ms, where a bare cut would
    // join two unrelated waves and click.
    constexpr size_t channels = AudioFormat::Channels;
    constexpr size_t most = AudioFormat::SampleRate * channels * 15 / 100;
    constexpr size_t kept = AudioFormat::SampleRate * channels * 6 / 100;
    constexpr size_t fadeFrames = AudioFormat::SampleRate / 200;
    std::lock_guard lock(_lock);
    _pending.insert(_pending.end(), samples.begin(), samples.end());
    if (_pending.size() <= most)
        return;
    const auto keptFrom = _pending.end() - static_cast<std::ptrdiff_t>(kept);
    for (size_t frame = 0; frame < fadeFrames; ++frame) {
        const float weight = (static_cast<float>(frame) + 0.5f) / fadeFrames;
        for (size_t channel = 0; channel < channels; ++channel) {
            const size_t at = frame * channels + channel;
            keptFrom[static_cast<std::ptrdiff_t>(at)] =
                std::lerp(_pending[at], keptFrom[static_cast<std::ptrdiff_t>(at)], weight);
        }
    }
    _pending.erase(_pending.begin(), keptFrom);
}

} // namespace ViviruZI::Engine
