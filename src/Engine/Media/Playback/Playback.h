#pragma once

#include "Engine/Media/Decoding/PictureReader.h"
#include "Engine/Media/Playback/SoundFeed.h"
#include "Engine/Media/Playback/Track.h"

namespace ViviruZI::Engine {

/// One open file: its two tracks, and the playhead that they follow. Only destroying it waits for their threads.
class Playback {
public:
    struct Failure {
        bool WhileOpening = false;
        std::string Reason;
    };

    explicit Playback(const std::filesystem::path& path);
    ~Playback();

    /// Moves the playhead by the mixer's clock and picks the picture that is due.
    void Update();

    void SetPlaying(bool playing);
    void Seek(double seconds);
    void SetLoop(std::optional<double> start);

    /// Empty until the file is ready to play.
    const std::optional<MediaInfo>& Info() const { return _info; }
    const std::optional<Failure>& Failed() const { return _failure; }
    bool IsPlaying() const { return _wantsToPlay && _info && !_failure && !_finished; }
    bool IsFinished() const { return _finished; }
    bool IsStalled() const { return _hold == Hold::Stall; }

    /// Whether an update may bring something new.
    bool IsActive() const;

    /// Whether the decoders have delivered everything up to the playhead, and an update has seen it.
    bool IsCaughtUp() const { return _caughtUp || _failure; }

    /// The position in the file, in seconds.
    double Time() const;

    /// The picture that has fallen due since the last call, if any.
    std::optional<VideoFrame> TakeFrame() { return std::exchange(_dueFrame, std::nullopt); }

    IAudioStream& Sound() { return _soundFeed; }

private:
    /// Why the playhead waits for the decoders.
    enum class Hold { None, Priming, Stall };

    void BecomeReady(const TrackStatus& picture, const TrackStatus& sound);
    void Advance(const TrackStatus& picture);
    void PickFrame();
    void CheckForEnd(const TrackStatus& picture, const TrackStatus& sound);
    bool IsRunning() const { return IsPlaying() && _hold == Hold::None; }

    Track<PictureReader> _picture;
    Track<SoundReader> _sound;
    SoundFeed _soundFeed{_sound};

    std::optional<MediaInfo> _info;
    std::optional<Failure> _failure;
    std::optional<VideoFrame> _dueFrame;
    std::optional<double> _loopStart;
    std::optional<double> _lapEnd;
    double _position = 0;
    double _mixerTime = 0;
    Hold _hold = Hold::Priming;
    bool _wantsToPlay = false;
    bool _needsFrame = true;
    bool _finished = false;
    bool _caughtUp = false;
};

} // namespace ViviruZI::Engine
