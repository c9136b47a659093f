/*
 * Opens a file as a Playback, hands its due pictures to listeners and turns changes of its state
 * into events. UpdateAll drives the live players: Update takes the frame, then NextEvent compares
 * the Playback with _announced and returns one event at a time until nothing is new. Handlers may
 * close, reopen or destroy the player meanwhile, so code that goes on after raising an event first
 * checks a weak pointer to _self. Release drops what belongs to one file; the loop start outlives
 * it.
 */
#include "Engine/Media/VideoPlayer.h"

#include "Engine/Media/Decoding/DecodingError.h"
#include "Engine/Media/Playback/BackgroundDisposal.h"
#include "Engine/Media/Playback/Playback.h"

extern "C" {
#include <libavutil/avutil.h>
}

#include <algorithm>
#include <array>
#include <vector>

namespace ViviruZI::Engine {
namespace {

std::vector<VideoPlayer*>& LivePlayers()
{
    static std::vector<VideoPlayer*> players;
    return players;
}

std::uint64_t allFramesDelivered = 0;

/// Brings what was announced up to date, and says whether the state has just come about.
bool Rose(bool& announced, bool state)
{
    // The exchange comes first so that a state that falls is noted too and can rise again: false,
    // true, true, false, true rises twice.
    return !std::exchange(announced, state) && state;
}

} // namespace

std::string_view NameOf(VideoEvent event)
{
    constexpr std::array Names{"ReadyToPlay", "Started", "FirstFrameReady", "FinishedPlaying",
                               "Closing",     "Error",   "SubtitleChange",  "Stalled"};
    return Names.at(static_cast<std::size_t>(event));
}

std::string_view NameOf(VideoError error)
{
    constexpr std::array Names{"None", "LoadFailed", "DecodeFailed"};
    return Names.at(static_cast<std::size_t>(error));
}

std::string_view NameOf(VideoTextureFormat format)
{
    return format == VideoTextureFormat::BGRA ? "BGRA" : "YCbCr420_OES";
}

VideoPlayer::VideoPlayer() : _self(std::make_shared<VideoPlayer*>(this))
{
    LivePlayers().push_back(this);
}

VideoPlayer::~VideoPlayer()
{
    std::erase(LivePlayers(), this);
    // Close would raise an event from a player that is being destroyed.
    Release();
}

void VideoPlayer::Open(const std::filesystem::path& path, bool autoPlay)
{
    const std::weak_ptr alive = _self;
    // The path may be a reference to _path, which Release clears.
    auto ownPath = path;
    Close();
    if (alive.expired())
        return;

    // Close does nothing when no file is open, and its handlers may have opened another. Subtitles
    // enabled before Open are dropped here, so they must be enabled after it.
    Release();
    _path = std::move(ownPath);
    _playback = std::make_shared<Playback>(_path);
    _playback->SetLoop(_loopStart);
    _playback->SetPlaying(autoPlay);
    // This pointer leads to the sound feed but shares ownership of the whole Playback, which
    // therefore lives as long as the mixer holds the stream.
    _audio.Play(std::shared_ptr<IAudioStream>(_playback, &_playback->Sound()));
}

void VideoPlayer::Close()
{
    if (!_playback)
        return;
    Release();
    // Raised last, so that handlers find the player closed and may open another file or destroy
    // it.
    Events.Raise(VideoEvent::Closing);
}

void VideoPlayer::Play()
{
    if (_playback)
        _playback->SetPlaying(true);
}

void VideoPlayer::Pause()
{
    if (_playback)
        _playback->SetPlaying(false);
}

void VideoPlayer::Seek(double seconds)
{
    if (_playback)
        _playback->Seek(seconds);
}

void VideoPlayer::SetLoopStart(std::optional<double> seconds)
{
    _loopStart = seconds ? std::optional(std::max(0.0, *seconds)) : std::nullopt;
    if (_playback)
        _playback->SetLoop(_loopStart);
}

bool VideoPlayer::EnableSubtitles(const std::filesystem::path& path)
{
    // A failed load also removes the subtitles that were there.
    _subtitles = SubtitleTrack::Load(path);
    return _subtitles.has_value();
}

bool VideoPlayer::IsPlaying() const
{
    return _playback && _playback->IsPlaying();
}

bool VideoPlayer::IsFinished() const
{
    return _playback && _playback->IsFinished();
}

double VideoPlayer::CurrentTime() const
{
    return _playback ? _playback->Time() : 0;
}

double VideoPlayer::Duration() const
{
    return Info() ? Info()->Duration : 0;
}

const MediaInfo* VideoPlayer::Info() const
{
    // The pointer leads into the Playback, so it must not be kept past Close or Open.
    return _playback && _playback->Info() ? &*_playback->Info() : nullptr;
}

VideoError VideoPlayer::Error() const
{
    if (!_playback || !_playback->Failed())
        return VideoError::None;
    return _playback->Failed()->WhileOpening ? VideoError::LoadFailed : VideoError::DecodeFailed;
}

std::string VideoPlayer::ErrorText() const
{
    return Error() == VideoError::None ? std::string() : _playback->Failed()->Reason;
}

void VideoPlayer::UpdateAll()
{
    // Handlers may create or destroy players and so change the list during the walk. New ones wait
    // for the next round.
    std::vector<std::weak_ptr<VideoPlayer*>> players;
    for (const VideoPlayer* player : LivePlayers())
        players.emplace_back(player->_self);
    for (const auto& entry : players) {
        // The lock lasts for this statement only. Held longer, it would keep _self from expiring,
        // and Update could not tell that a handler destroyed the player.
        VideoPlayer* player = entry.expired() ? nullptr : *entry.lock();
        if (player)
            player->Update();
    }
}

bool VideoPlayer::AnyActive()
{
    return std::ranges::any_of(
        LivePlayers(), [](const VideoPlayer* player) { return player->_playback && player->_playback->IsActive(); });
}

std::optional<double> VideoPlayer::PlayingFramePeriod()
{
    std::optional<double> shortest;
    for (const VideoPlayer* player : LivePlayers()) {
        const MediaInfo* info = player->Info();
        // Players at 24 and 60 frames a second give 1/60. A rate of zero is left out, as it has no
        // period.
        if (player->IsPlaying() && info && info->HasVideo && info->FrameRate > 0)
            shortest = std::min(shortest.value_or(1 / info->FrameRate), 1 / info->FrameRate);
    }
    return shortest;
}

std::uint64_t VideoPlayer::AllFramesDelivered()
{
    return allFramesDelivered;
}

bool VideoPlayer::AllCaughtUp()
{
    return std::ranges::all_of(
        LivePlayers(), [](const VideoPlayer* player) { return !player->_playback || player->_playback->IsCaughtUp(); });
}

std::string VideoPlayer::Version()
{
    // It goes into the lines that report a failure, which may be that the library is missing.
    try {
        return std::string("FFmpeg ") + av_version_info();
    } catch (const DecodingError&) {
        return "FFmpeg (missing)";
    }
}

void VideoPlayer::Update()
{
    if (!_playback)
        return;
    _playback->Update();
    const std::weak_ptr alive = _self;
    if (const auto frame = _playback->TakeFrame()) {
        // Stored and counted first, so that handlers of FrameDelivered see the new values.
        _frame = frame;
        ++_frameCount;
        ++allFramesDelivered;
        FrameDelivered.Raise(*frame);
    }

    // Each event is worked out afresh, because the handlers of the last one may have changed anything.
    while (const auto event = alive.expired() ? std::nullopt : NextEvent())
        Events.Raise(*event);
}

std::optional<VideoEvent> VideoPlayer::NextEvent()
{
    if (!_playback)
        return std::nullopt;
    if (Rose(_announced.Ready, Info() != nullptr))
        return VideoEvent::ReadyToPlay;
    if (Rose(_announced.FirstFrame, _frame.has_value()))
        return VideoEvent::FirstFrameReady;
    // The old value is kept through a pause, so Started comes once per opened file.
    if (Rose(_announced.Started, _announced.Started || IsPlaying()))
        return VideoEvent::Started;
    if (Rose(_announced.Stalled, _playback->IsStalled()))
        return VideoEvent::Stalled;

    // Finishing empties the text, so the last cue is taken away before FinishedPlaying is raised.
    const std::string text = _subtitles && Info() && !IsFinished() ? _subtitles->TextAt(CurrentTime()) : std::string();
    if (std::exchange(_subtitleText, text) != text)
        return VideoEvent::SubtitleChange;

    if (Rose(_announced.Finished, IsFinished()))
        return VideoEvent::FinishedPlaying;
    if (Rose(_announced.Failed, Error() != VideoError::None))
        return VideoEvent::Error;
    return std::nullopt;
}

void VideoPlayer::Release()
{
    _audio.Stop();
    _frame.reset();
    _subtitles.reset();
    _subtitleText.clear();
    _path.clear();
    _announced = {};
    // Destroying a Playback waits for its decoder threads, which would hold up the caller here.
    if (_playback)
        DisposeInBackground(std::move(_playback));
}

} // namespace ViviruZI::Engine
