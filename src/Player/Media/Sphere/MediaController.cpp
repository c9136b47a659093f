/*
 * Puts a scene's picture or video on the sphere and passes on the events of the video shown.
 * LoadScene cancels the load in progress, then clears the sphere, decodes a picture on a worker or
 * opens a video on the idle player. Update drives that video through `_swap`: it waits for the
 * first frame, lets the video run unseen and then exchanges the players. `_load` covers pictures
 * and `_swap` videos, so CancelLoad resets both.
 */
#include "Player/Media/Sphere/MediaController.h"

#include "Core/Async/WorkerPool.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Device/Device.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Media/Decoding/DecodingError.h"
#include "Engine/Media/Decoding/FfmpegLibraries.h"
#include "Engine/Runtime/Time.h"
#include "Player/LogCategories.h"
#include "Player/Media/AndroidVideoTexture.h"
#include "Player/Media/PlayerMediaFiles.h"

namespace ViviruZI::Player {

using namespace Engine;

namespace {

bool IsImage(const SceneMedia& media)
{
    return media.Type == SceneMediaType::Image360 || media.Type == SceneMediaType::Image180;
}

/// One line that tells support what a player was given and what it runs on.
std::string Diagnose(const VideoPlayer& player, std::string_view context)
{
    std::error_code missing;
    // The overload with an error code does not throw; a file that cannot be measured is logged as
    // absent, with size -1.
    const auto size = static_cast<std::intmax_t>(std::filesystem::file_size(player.MediaPath(), missing));
    const AndroidVideoOptions& android = player.AndroidOptions;
    return fmt::format("[VideoDiag] {} | {} | gfx=OpenGLES3 ram={}MB | android=FFmpeg/{}/Mixer/buf{}-{} | "
                       "file='{}' exists={} size={}",
                       context, VideoPlayer::Version(), Device::Current().Info().MemoryMegabytes,
                       NameOf(android.TextureFormat), android.MinBufferMs, android.MaxBufferMs,
                       player.MediaPath().string(), BoolText(!missing), missing ? -1 : size);
}

} // namespace

MediaController::MediaController(MeshRenderer& sphere) : _screen(sphere)
{
    AndroidVideoTexture::Reevaluate();
    _screen.SetResolvesVideo(AndroidVideoTexture::UseSphereResolve());
    SetUp(_videos[0], "MediaPlayer1");
    SetUp(_videos[1], "MediaPlayer2");
}

std::filesystem::path MediaController::ResolveMediaPath(std::string_view relativePath) const
{
    return PlayerMediaFiles::ResolvePath(_mediaFolderPath, relativePath);
}

void MediaController::LoadScene(const std::optional<SceneMedia>& media, std::optional<float> loopTime,
                                std::function<void()> onReady)
{
    if (_disposed)
        return;
    // An empty callback becomes one that does nothing, so that the later calls need no test.
    if (!onReady)
        onReady = [] {};
    CancelLoad();

    if (!media) {
        Stop();
        onReady();
    } else if (IsImage(*media)) {
        ClosePlayers();
        LoadImage(*media, std::move(onReady), _load.Token()).Forget();
    } else {
        // The current video plays on meanwhile. A load that replaces this one before the change
        // reuses the same idle player, as Open closes it first.
        _swap = Swap{*media, std::move(onReady)};
        Next().Open(_mediaFolderPath, media->RelativePath, media->Subtitles, loopTime);
        Log::Info(Logs::VideoDiag, "{}",
                  Diagnose(Next().GetPlayer(),
                           fmt::format("open type={} stereo={}", media->Type, BoolText(media->Stereoscopic))));
    }
}

void MediaController::Pause()
{
    _paused = true;
    for (SceneVideo& video : _videos)
        video.GetPlayer().Pause();
}

void MediaController::Resume()
{
    _paused = false;
    Current().GetPlayer().Play();
    // Before its first frame the next video has not been started, and AdvanceSwap will do that.
    if (_swap && _swap->Running)
        Next().GetPlayer().Play();
}

void MediaController::Stop()
{
    CancelLoad();
    ClosePlayers();
    _screen.Clear();
}

void MediaController::ForceDisposeMediaPlayers()
{
    _disposed = true;
    // Unsubscribed first, so that closing the players passes no more events to the outside.
    _subscriptions.Clear();
    Stop();
}

void MediaController::SetVolume(float volume)
{
    _volume.SetBase(volume);
    ApplyVolume();
}

void MediaController::Update()
{
    // The fade goes on during a pause, unlike the swap. Ducking from gain 1 reaches 0.55 after
    // 0.375 s and 0.1 after 0.75 s.
    _volume.Advance(Time::DeltaTime());
    ApplyVolume();
    if (_swap && !_paused)
        AdvanceSwap(Time::DeltaTime());
}

void MediaController::SetUp(SceneVideo& video, std::string_view name)
{
    VideoPlayer& player = video.GetPlayer();
    AndroidVideoTexture::Configure(player);
    Log::Info(Logs::MediaController, "Android buffer capped for {}: min=3s max=6s, texture={}", name,
              NameOf(player.AndroidOptions.TextureFormat));

    // Once the next scene is on its way, the end of the old video means nothing.
    _subscriptions += video.OnEnded.Subscribe([this, &video] {
        if (&video == &Current() && !_swap)
            OnVideoEnded.Raise();
    });
    // The players change roles, so the test for the current one is made when the event comes. Text
    // that the next video has already reached is passed on by CompleteSwap.
    _subscriptions += video.OnSubtitleTextChanged.Subscribe([this, &video](const std::string& text) {
        if (&video == &Current())
            OnSubtitleTextChanged.Raise(text);
    });
    _subscriptions += video.OnError.Subscribe([this, &video, &player] {
        Log::Error(Logs::MediaController, "The video player reported an error on {}: {} ({}) {}",
                   &video == &Current() ? "CurrentMP" : "NextMP", NameOf(player.Error()), player.ErrorText(),
                   Diagnose(player, "error"));
        ReportIfLibraryMissing();
    });
}

void MediaController::CancelLoad()
{
    _load.Renew();
    _swap.reset();
    _paused = false;
}

void MediaController::ClosePlayers()
{
    for (SceneVideo& video : _videos)
        video.Close();
}

// The sphere keeps its last picture while a worker decodes the new one.
Task<> MediaController::LoadImage(SceneMedia media, std::function<void()> onReady, CancellationToken token)
{
    const std::filesystem::path path = ResolveMediaPath(media.RelativePath);
    std::optional<Image> image;
    std::string reason;
    try {
        image = co_await RunOnWorker([path] { return Image::Load(path); });
    } catch (const DecodingError& error) {
        // A library that the picture's decoder needs is missing; the scene goes on as with a faulty file.
        reason = error.what();
    }
    // A newer load or Stop may have come while the worker decoded; the result and its `onReady`
    // are then dropped before the controller is touched.
    if (token.IsCancellationRequested())
        co_return;

    if (image)
        _screen.ShowImage(Texture::FromImage(*image), media);
    else if (!Files::Exists(path))
        Log::Error(Logs::MediaController, "Image file not found: {}", path.string());
    else {
        Log::Error(Logs::MediaController, "Could not decode image: {}{}", path.string(),
                   reason.empty() ? "" : ": " + reason);
        ReportIfLibraryMissing();
    }
    // Also reached when no picture could be shown, so a faulty file does not hold up the scene.
    onReady();
}

void MediaController::ReportIfLibraryMissing()
{
    if (const std::optional<std::string> missing = MissingMediaLibrary()) {
        Log::Error(Logs::MediaController, "The scene's media cannot be shown on this installation: {}", *missing);
        OnMediaLibraryMissing.Raise();
    }
}

void MediaController::AdvanceSwap(float deltaTime)
{
    // The second phase: the video is running and its time is counted up to SwapDelay. With updates
    // of 0.125 s the change comes on the third.
    if (_swap->Running) {
        *_swap->Running += deltaTime;
        if (*_swap->Running >= SwapDelay)
            CompleteSwap();
        return;
    }

    const SceneVideo::FirstFrame firstFrame = Next().AwaitFirstFrame(deltaTime);
    if (firstFrame == SceneVideo::FirstFrame::Awaited)
        return;
    if (firstFrame == SceneVideo::FirstFrame::TimedOut)
        Log::Warning(Logs::MediaController, "no first frame after {:.0f}s — showing the scene anyway.",
                     SceneVideo::FirstFrameTimeout);
    // Ready, Failed and TimedOut all go on from here, so a faulty video still takes its turn and
    // its scene still starts.
    Next().GetPlayer().Play();
    _swap->Running = 0;
}

void MediaController::CompleteSwap()
{
    // `_swap` is emptied first, because the end of a video is passed on only without one, and
    // `onReady` may begin another load. The token, taken before that, shows afterwards whether it
    // did.
    const Swap swap = *std::exchange(_swap, std::nullopt);
    const CancellationToken token = _load.Token();
    // Closed while it is still the current one, so its last subtitle change is passed on before
    // any text of the new video.
    Current().Close();
    _current = 1 - _current;
    _screen.ShowVideo(Current().GetPlayer(), swap.Media);

    // What happened while the video ran unseen is passed on now.
    if (const std::string& text = Current().GetPlayer().SubtitleText(); !text.empty())
        OnSubtitleTextChanged.Raise(text);
    swap.OnReady();
    if (!token.IsCancellationRequested() && Current().HasEnded())
        OnVideoEnded.Raise();
}

void MediaController::ApplyVolume()
{
    // Both players get the same gain, so the level does not jump when they change places.
    for (SceneVideo& video : _videos)
        video.GetPlayer().SetVolume(_volume.Gain());
}

} // namespace ViviruZI::Player
