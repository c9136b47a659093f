#include "Engine/Rtc/Description/MediaTracks.h"

#include "Engine/Rtc/PeerPipeline.h"
#include "Engine/Rtc/Receive/WaveSeams.h"

#include <gst/app/gstappsrc.h>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace ViviruZI::Engine {
namespace {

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
        if (native->Timing.Next != SendTiming::None) {
            GST_BUFFER_PTS(buffer) = GST_BUFFER_DTS(buffer) = native->Timing.Next;
            native->Timing.Next += duration;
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

size_t AudioSender::Native::Stamp(size_t count, int sampleRate)
{
    const auto now = gst_element_get_current_running_time(Source);
    return GST_CLOCK_TIME_IS_VALID(now) ? Timing.Stamp(now, count, sampleRate) : 0;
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
    std::lock_guard lock(_lock);
    const auto taken = TakeLocked(block);
    _concealment.Played(block.first(taken));
    if (taken < block.size() && _flowing && !_ended && !_keepsEverything)
        _concealment.Fill(block.subspan(taken));
    _concealment.Played(block.subspan(taken));
    return !_ended || !_pending.empty();
}

size_t RemoteAudioStream::Take(std::span<float> block)
{
    std::lock_guard lock(_lock);
    return TakeLocked(block);
}

size_t RemoteAudioStream::TakeLocked(std::span<float> block)
{
    _lastTake = Clock::Now();
    if (_concealment.Active() && !_pending.empty())
        _pending.erase(_pending.begin(),
                       _pending.begin() + static_cast<std::ptrdiff_t>(_concealment.JoinInto(_pending)));
    auto taken = std::min(block.size(), _pending.size());
    std::copy_n(_pending.begin(), taken, block.begin());
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(taken));
    if (_flowing && !_ended)
        _cushion.Took(FromSeconds(static_cast<double>((block.size() - taken) / Channels) / AudioFormat::SampleRate),
                      *_lastTake);
    if (_keepsEverything)
        return taken;
    // Sound that is still waiting after every take of a whole window is delay that no late packet needed: all of it
    // but a little goes, so that a burst after a stall, or a slow start, does not delay every word that follows. It
    // goes where it is quiet, between words, and a window that ends inside a word waits for the next pause.
    if (taken < block.size())
        _leastLeft = 0;
    _leastLeft = std::min(_leastLeft, _pending.size());
    if ((_takenInWindow += taken) < TrimWindow)
        return taken;
    if (const auto slack = TrimSlack + CushionSamples(); _leastLeft > slack) {
        const auto excess = _leastLeft - slack;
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

void RemoteAudioStream::Append(std::span<const float> samples, Decoded decoded)
{
    std::lock_guard lock(_lock);
    // The decoder's concealment of a run of losses fades to silence within a few packets; this one keeps a steady
    // voice at its level for as long as a hold of the path may last, and where what came before was quiet it stays
    // quiet.
    std::vector<float> repaired;
    if (decoded == Decoded::Received)
        _restore.Release();
    else
        _restore.Hold(_repair.Level());
    if (decoded == Decoded::MadeUp) {
        repaired.assign(samples.begin(), samples.end());
        if (!_repair.Fill(repaired))
            std::ranges::fill(repaired, 0.0f);
        samples = repaired;
    } else if (decoded == Decoded::AfterLoss || _repair.Active()) {
        std::vector<float> real(samples.begin(), samples.end());
        if (decoded == Decoded::AfterLoss)
            _restore.Restore(real);
        // The stream stays about as long as what was sent: joins neither delay what follows nor leave it out.
        auto join = _repair.Rejoin(real);
        repaired = std::move(join.Lead);
        repaired.insert(repaired.end(), real.begin() + static_cast<std::ptrdiff_t>(join.Skipped), real.end());
        samples = repaired;
    }
    _repair.Played(samples);
    // A backlog beyond 150 ms is cut back to 60 ms at once, and beyond that the cushion for a path that holds packets
    // back. What came while the mixer was away is no delay, as it takes all of that when it comes back, and waits
    // for it.
    _flowing = true;
    const size_t kept = AudioFormat::SampleRate * Channels * 6 / 100 + CushionSamples();
    size_t most = AudioFormat::SampleRate * Channels * 15 / 100 + CushionSamples();
    if (_lastTake)
        most +=
            static_cast<size_t>(ToSeconds(std::min(Clock::Now() - *_lastTake, MostAway)) * AudioFormat::SampleRate) *
            Channels;
    _pending.insert(_pending.end(), samples.begin(), samples.end());
    if (_pending.size() > most && !_keepsEverything)
        CutFront(_pending.size() - kept);
}

size_t RemoteAudioStream::CushionSamples() const
{
    return static_cast<size_t>(ToSeconds(_cushion.Size()) * AudioFormat::SampleRate) * Channels;
}

// The sound that was due next fades into the sound that is kept over 5 ms, where a bare cut would join two unrelated
// waves and click; the cut ends up to 20 ms (and half of `count`) short of it, where the kept wave is most like the
// one that was due, so that a steady voice goes on without a dip.
void RemoteAudioStream::CutFront(size_t count)
{
    constexpr size_t fadeFrames = AudioFormat::SampleRate / 200;
    constexpr size_t mostShort = AudioFormat::SampleRate / 50;
    size_t frames = count / Channels;
    const size_t total = _pending.size() / Channels;
    if (frames + fadeFrames <= total) {
        const size_t earliest = frames - std::min(frames / 2, mostShort);
        frames = earliest +
                 BestMatch(_pending, std::span(_pending).subspan(earliest * Channels), fadeFrames, frames - earliest)
                     .value_or(frames - earliest);
    }
    if (frames == 0 || frames >= total)
        return;
    const auto keptFrom = std::span(_pending).subspan(frames * Channels);
    FadeInto(_pending, keptFrom, fadeFrames);
    _pending.erase(_pending.begin(), _pending.begin() + static_cast<std::ptrdiff_t>(frames * Channels));
}

} // namespace ViviruZI::Engine
