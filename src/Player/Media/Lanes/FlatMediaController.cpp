/*
 * Plays one video into the background of a toolkit element and restores the element afterwards.
 * PlayVideo records the elements in `_current` and opens the player; its first frame leads to
 * Reveal, which creates the resolver and puts the video on the element. Per-frame updates then
 * move the progress fill. The end of the video, an error, a lost element or another PlayVideo
 * leads to StopCurrentVideo, which empties `_current` and `_resolver` together.
 */
#include "Player/Media/Lanes/FlatMediaController.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Runtime/Runtime.h"
#include "Player/LogCategories.h"
#include "Player/Media/AndroidVideoTexture.h"

#include <algorithm>

namespace ViviruZI::Player {

using namespace Engine;
using Toolkit::BackgroundSize;
using Toolkit::Ref;

namespace {

/// No element is large enough to show more.
constexpr float LongestSide = 1280;

// Shrinks the frame so that its longer side is at most 1280, and never enlarges it: 3840x2160
// gives a scale of 1/3 and a target of 1280x720. The floor of 2 keeps a very thin frame from
// rounding to nothing.
std::shared_ptr<RenderTexture> CreateTargetFor(const VideoFrame& frame)
{
    const float scale = std::min(1.0f, LongestSide / static_cast<float>(std::max(frame.Width(), frame.Height())));
    const auto scaled = [scale](int side) { return std::max(2, RoundToInt(scale * static_cast<float>(side))); };
    return std::make_shared<RenderTexture>(scaled(frame.Width()), scaled(frame.Height()));
}

} // namespace

FlatMediaController::FlatMediaController()
{
    AndroidVideoTexture::CapBuffering(_player);
    AndroidVideoTexture::Configure(_player);
    Log::Info(Logs::FlatMediaController, "Android buffer capped: min=3s max=6s, texture={}",
              NameOf(_player.AndroidOptions.TextureFormat));

    _subscriptions += _player.Events.Subscribe([this](VideoEvent event) { OnPlayerEvent(event); });
    _subscriptions += Runtime::Current().OnUpdate.Subscribe([this] { UpdateProgress(); });
}

void FlatMediaController::PlayVideo(const std::filesystem::path& videoPath, int volume, Ref<> mediaContainer,
                                    Ref<> overlay, std::shared_ptr<Texture> thumbnail, Ref<> progressFill)
{
    StopCurrentVideo();
    // Dispose leaves the subscriptions empty, which is the sign here that nothing may play any
    // more.
    if (_subscriptions.IsEmpty())
        return;

    _current = Showing{std::move(mediaContainer), std::move(overlay), std::move(progressFill), std::move(thumbnail),
                       static_cast<float>(volume) / 100};
    _current->ShowProgress(0);
    _player.Open(videoPath, true);
    ApplyVolume();
    // Ducking follows the requested volume and not the mute state: a video at 0 leaves the scene's
    // sound alone.
    Duck(volume > 0);
}

void FlatMediaController::StopCurrentVideo()
{
    // Emptying `_current` before the player closes makes a nested call return at once, and the
    // local copy keeps the elements for the restoring below.
    const std::optional<Showing> ended = std::exchange(_current, std::nullopt);
    if (!ended)
        return;

    _resolver.reset();
    _player.Close();
    ended->ShowPicture(ended->Thumbnail, BackgroundSize::Cover);
    ended->ShowOverlay(true);
    ended->ShowProgress(0);
    Duck(false);
}

void FlatMediaController::SetMuted(bool muted)
{
    _isMuted = muted;
    ApplyVolume();
}

void FlatMediaController::Dispose()
{
    _subscriptions.Clear();
    StopCurrentVideo();
}

void FlatMediaController::OnPlayerEvent(VideoEvent event)
{
    switch (event) {
    case VideoEvent::FirstFrameReady: Reveal(); break;
    case VideoEvent::Error:
        Log::Warning(Logs::FlatMediaController, "Video error: {} for {}", NameOf(_player.Error()),
                     _player.MediaPath().string());
        [[fallthrough]];
    case VideoEvent::FinishedPlaying: StopCurrentVideo(); break;
    default: break;
    }
}

void FlatMediaController::Reveal()
{
    // Both a frame and a current video must exist here, so this runs only on FirstFrameReady.
    _resolver.emplace(_player, CreateTargetFor(*_player.Frame()));
    _current->ShowPicture(_resolver->Target(), BackgroundSize::Contain);
    _current->ShowOverlay(false);
}

void FlatMediaController::UpdateProgress()
{
    // With its element gone, nobody could stop the video's sound any more.
    if (_current && !_current->Container)
        StopCurrentVideo();
    // A resolver exists only while a video is current, so `_current` needs no test of its own.
    if (_resolver && _player.IsPlaying())
        _current->ShowProgress(_player.Progress());
}

void FlatMediaController::ApplyVolume()
{
    if (_current)
        _player.SetVolume(_isMuted ? 0 : _current->Volume);
}

void FlatMediaController::Duck(bool ducked) const
{
    if (DuckBackgroundAudio)
        DuckBackgroundAudio(ducked);
}

void FlatMediaController::Showing::ShowPicture(std::shared_ptr<Texture> picture, BackgroundSize size) const
{
    if (Container)
        Container->Style().SetBackgroundImage(std::move(picture)).SetBackgroundSize(size);
}

void FlatMediaController::Showing::ShowOverlay(bool shown) const
{
    if (!Overlay)
        return;
    Overlay->Style().SetOpacity(shown ? 1 : 0);
    Overlay->SetPickable(shown);
}

void FlatMediaController::Showing::ShowProgress(float fraction) const
{
    if (ProgressFill)
        ProgressFill->Style().SetWidth(Toolkit::Percent(fraction * 100));
}

} // namespace ViviruZI::Player
