#include "Engine/Media/Playback/SoundFeed.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {
namespace {

/// The sound card's bursts explain a difference up to this. Beyond it, a skip is better than staying out of step.
constexpr double MaxDrift = 0.12;

} // namespace

void SoundFeed::Follow(double position, bool isRunning)
{
    if (std::abs(AudioFormat::TimeOf(_nextFrame) - position) > MaxDrift)
        _nextFrame = AudioFormat::FrameAt(position);
    _isRunning = isRunning;
}

void SoundFeed::JumpTo(double position)
{
    _isRunning = false;
    _nextFrame = AudioFormat::FrameAt(position);
}

bool SoundFeed::Read(std::span<float> block)
{
    if (!_isRunning)
        return true;

    constexpr int Channels = AudioFormat::Channels;
    const std::int64_t length = std::ssize(block) / Channels;

    _track.Consume([&](std::deque<SoundReader::Item>& queue) {
        // Taken under the track's lock, or a seek could be followed by the playhead from before it.
        const std::int64_t begin = _nextFrame.fetch_add(length);
        const std::int64_t end = begin + length;
        for (; !queue.empty(); queue.pop_front()) {
            const SoundReader::Item& item = queue.front();
            const std::int64_t itemBegin = AudioFormat::FrameAt(item.Start);
            const std::int64_t itemEnd =
                std::min(AudioFormat::FrameAt(item.End), itemBegin + std::ssize(item.Samples) / Channels);
            const std::int64_t from = std::max(begin, itemBegin);
            const std::int64_t to = std::min(end, itemEnd);
            if (from < to) {
                std::copy_n(item.Samples.begin() + (from - itemBegin) * Channels, (to - from) * Channels,
                            block.begin() + (from - begin) * Channels);
            }
            if (itemEnd > end)
                break;
        }
        return AudioFormat::TimeOf(end);
    });
    return true;
}

} // namespace ViviruZI::Engine
