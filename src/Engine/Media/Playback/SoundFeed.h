#pragma once

#include "Engine/Audio/IAudioStream.h"
#include "Engine/Media/Decoding/SoundReader.h"
#include "Engine/Media/Playback/Track.h"

#include <atomic>

namespace ViviruZI::Engine {

/// Hands a sound track to the mixer. Each sample has its place in time, so sound that is decoded too late is lost
/// instead of pushing the rest out of step with the picture.
class SoundFeed final : public IAudioStream {
public:
    explicit SoundFeed(Track<SoundReader>& track) : _track(track) {}

    /// Tells the feed where the picture is and whether it moves.
    void Follow(double position, bool isRunning);

    /// Falls silent and goes to that time.
    void JumpTo(double position);

    bool Read(std::span<float> block) override;

private:
    Track<SoundReader>& _track;
    std::atomic<std::int64_t> _nextFrame = 0;
    std::atomic<bool> _isRunning = false;
};

} // namespace ViviruZI::Engine
