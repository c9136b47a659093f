/*
 * Moves a playhead by the audio mixer's clock and keeps a picture track and a sound track in step
 * with it. Each `Update` reads both statuses once, moves the playhead or holds it, takes the due
 * picture, checks for the end and tells the sound feed where to be. It goes no further than
 * priming until `BecomeReady` has filled `_info`, and a failure ends all later updates. The
 * playhead runs on across laps; `Time` folds it back into the loop.
 */
#include "Engine/Media/Playback/Playback.h"

#include "Core/Log.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/LogCategories.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {
namespace {

using State = TrackStatus::State;

/// Late pictures are dropped. A decoder that falls this far behind cannot catch up that way, and is waited for.
constexpr double MaxPictureLag = 0.5;

/// A picture due this soon is shown now, so that a display at the video's own rate does not miss it by a hair.
constexpr double EarlyShowing = 0.002;

/// How much sound must be at hand for the next few ticks to play without a hole.
constexpr double SoundReserve = 0.25;

} // namespace

Playback::Playback(const std::filesystem::path& path) : _picture(path), _sound(path) {}

Playback::~Playback()
{
    // Both are asked to stop before either is destroyed, so that they can wind down at the same
    // time.
    _picture.RequestStop();
    _sound.RequestStop();
}

void Playback::Update()
{
    if (_failure)
        return;

    const TrackStatus picture = _picture.Status();
    const TrackStatus sound = _sound.Status();
    const bool isPrimed = picture.IsPrimed() && sound.IsPrimed();
    if (!_info && isPrimed)
        BecomeReady(picture, sound);
    if (!_info)
        return;

    Advance(picture);
    const bool pictureIsThere = !picture.IsRunning() || picture.DecodedUntil > _position + EarlyShowing;
    // A stall ends only when the decoder has passed the playhead, not as soon as the lag is back
    // under its limit. With the playhead at 10, decoding up to 9.4 stalls, and playback resumes
    // beyond 10.002.
    if (isPrimed && pictureIsThere)
        _hold = Hold::None;

    _lapEnd = _info->HasVideo ? picture.LapEnd : sound.LapEnd;
    PickFrame();
    CheckForEnd(picture, sound);
    _soundFeed.Follow(_position, IsRunning());
    _caughtUp =
        _hold == Hold::None && pictureIsThere && (!sound.IsRunning() || sound.DecodedUntil > _position + SoundReserve);
}

void Playback::SetPlaying(bool playing)
{
    if (playing == _wantsToPlay)
        return;
    AudioMixer::Instance().Update();
    // Time up to this moment is counted under the old state before the switch, so that neither
    // played time is lost nor paused time added.
    Advance(_picture.Status());
    _wantsToPlay = playing;
    _soundFeed.Follow(_position, IsRunning());
}

void Playback::Seek(double seconds)
{
    _position = std::max(0.0, _info ? std::min(seconds, _info->Duration) : seconds);
    _hold = Hold::Priming;
    // Makes `PickFrame` take the first picture that arrives even if it starts after the playhead,
    // so a seek while paused also shows one.
    _needsFrame = true;
    _finished = _caughtUp = false;
    _soundFeed.JumpTo(_position);
    _picture.Seek(_position);
    _sound.Seek(_position);
}

void Playback::SetLoop(std::optional<double> start)
{
    if (start == _loopStart)
        return;
    // Read before `_loopStart` changes, since it folds the playhead by the old loop. The tracks
    // may already have decoded into another lap, hence the seek back to this time below.
    const double time = Time();
    const bool mayHaveLooped = _loopStart.has_value();
    _loopStart = start;
    _caughtUp = false;
    _picture.SetLoop(start);
    _sound.SetLoop(start);
    if (mayHaveLooped)
        Seek(time);
}

bool Playback::IsActive() const
{
    return !_failure && (IsPlaying() || !_caughtUp);
}

double Playback::Time() const
{
    double time = _position;
    // With a loop from 2 to 10 and the playhead at 27, 17 s have passed since the first lap ended;
    // 17 modulo 8 is 1, which gives 3.
    if (_loopStart && _lapEnd && time >= *_lapEnd && *_lapEnd > *_loopStart)
        time = *_loopStart + std::fmod(time - *_lapEnd, *_lapEnd - *_loopStart);
    return _info && _info->Duration > 0 ? std::min(time, _info->Duration) : time;
}

void Playback::BecomeReady(const TrackStatus& picture, const TrackStatus& sound)
{
    const bool hasPicture = picture.Now != State::Absent;
    const TrackStatus& leader = hasPicture ? picture : sound;
    const bool whileOpening = leader.Now == State::Absent || leader.Now == State::Unreadable;
    // Delivering nothing from the very start means that nothing can be decoded. After a seek it
    // may only mean that the target lay past the last picture, so that is no failure.
    if (whileOpening || (!leader.HasDelivered && _position == 0)) {
        _failure = Failure{whileOpening, leader.Error.empty() ? "nothing in it can be decoded" : leader.Error};
        return;
    }
    if (hasPicture && (sound.Now == State::Unreadable || sound.Now == State::Broken))
        Log::Warning(Logs::VideoPlayer, "Playing without sound: {}", sound.Error);
    _info = hasPicture ? _picture.Info() : _sound.Info();
}

void Playback::Advance(const TrackStatus& picture)
{
    const double now = AudioMixer::Instance().Time();
    // The clock is read even while nothing runs, so that a pause does not later count as elapsed
    // time.
    const double elapsed = now - std::exchange(_mixerTime, now);
    if (!IsRunning() || elapsed <= 0)
        return;

    // Judged before moving on, so that one slow tick of our own is not blamed on the decoder.
    if (picture.IsRunning() && picture.DecodedUntil + MaxPictureLag < _position)
        _hold = Hold::Stall;
    else
        _position += elapsed;
    _caughtUp = false;
}

void Playback::PickFrame()
{
    _picture.Consume([this](std::deque<PictureReader::Item>& queue) {
        // Each due picture replaces the one before: with starts at 1.00, 1.04 and 1.08 and the
        // playhead at 1.05, the second is kept and the third stays queued.
        while (!queue.empty() && (_needsFrame || queue.front().Start <= _position + EarlyShowing)) {
            _dueFrame = std::move(queue.front().Frame);
            _needsFrame = false;
            queue.pop_front();
        }
        return _position;
    });
}

void Playback::CheckForEnd(const TrackStatus& picture, const TrackStatus& sound)
{
    const TrackStatus& leader = _info->HasVideo ? picture : sound;
    // What was decoded before the break is still played; the failure is raised once the playhead
    // gets there.
    if (leader.Now == State::Broken && _position >= leader.DecodedUntil) {
        _failure = Failure{false, leader.Error};
        return;
    }

    // The longer track decides, so sound that outlasts the picture is heard to its end.
    const double end = std::max(picture.DecodedUntil, sound.DecodedUntil);
    if (IsRunning() && !picture.IsRunning() && !sound.IsRunning() && _position >= end) {
        _position = end;
        _finished = true;
    }
}

} // namespace ViviruZI::Engine
