/*
 * Wraps a player so that finishing, failing and a missing first frame all leave the same ended
 * state. Open resets what the previous video left and opens paused; the owner then polls
 * AwaitFirstFrame and starts playback itself, while player events are turned into this class's
 * own.
 */
#include "Player/Media/SceneVideo.h"

#include "Player/Media/AndroidVideoTexture.h"
#include "Player/Media/PlayerMediaFiles.h"

namespace ViviruZI::Player {

using Engine::VideoEvent;

SceneVideo::SceneVideo() : _listening(_player.Events.Subscribe([this](VideoEvent event) { OnPlayerEvent(event); }))
{
    AndroidVideoTexture::CapBuffering(_player);
}

void SceneVideo::Open(const std::filesystem::path& mediaFolderPath, std::string_view relativePath,
                      std::span<const SceneSubtitle> subtitles, std::optional<float> loopTime)
{
    Close();
    // Set before the player opens, because the handler of ReadyToPlay reads it.
    _loopTime = loopTime;
    _player.Open(PlayerMediaFiles::ResolvePath(mediaFolderPath, relativePath), false);
    if (!subtitles.empty())
        PlayerMediaFiles::ApplySubtitles(_player, mediaFolderPath, subtitles.front().RelativePath);
}

void SceneVideo::Close()
{
    _waited = 0;
    _hasEnded = false;
    _player.Close();
    _player.SetLooping(false);
}

SceneVideo::FirstFrame SceneVideo::AwaitFirstFrame(float deltaTime)
{
    if (_player.Frame())
        return FirstFrame::Ready;
    if (_hasEnded)
        return FirstFrame::Failed;
    _waited += deltaTime;
    if (_waited < FirstFrameTimeout)
        return FirstFrame::Awaited;
    // A timeout raises no OnEnded; the caller learns of it from the result or from HasEnded. Later
    // calls return Failed unless a frame has come after all.
    _hasEnded = true;
    return FirstFrame::TimedOut;
}

void SceneVideo::OnPlayerEvent(VideoEvent event)
{
    switch (event) {
    case VideoEvent::ReadyToPlay:
        // In a video of 30 s, a loop time of 28 is taken and 28.5 is ignored.
        if (_loopTime && static_cast<float>(_player.Duration()) - *_loopTime >= ShortestLoop)
            _player.SetLoopStart(*_loopTime);
        break;
    case VideoEvent::Error: OnError.Raise(); [[fallthrough]];
    case VideoEvent::FinishedPlaying:
        // Raises OnEnded at most once per opening, even when the end follows an error.
        if (!std::exchange(_hasEnded, true))
            OnEnded.Raise();
        break;
    case VideoEvent::SubtitleChange:
    case VideoEvent::Closing: OnSubtitleTextChanged.Raise(_player.SubtitleText()); break;
    default: break;
    }
}

} // namespace ViviruZI::Player
