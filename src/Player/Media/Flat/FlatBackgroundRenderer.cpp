/*
 * Puts a flat scene's picture or video on the screen and tells the loader when it is there. A
 * picture, or a file that is missing, is answered inside `LoadScene`. A video leaves its answer in
 * `_reveal`, and `Update` takes it on from there: wait for the first frame, play, wait until
 * frames really move, then swap the poster for the video and answer. While `_reveal` is set, the
 * video's frames and its end are held back from the outside.
 */
#include "Player/Media/Flat/FlatBackgroundRenderer.h"

#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Media/Decoding/DecodingError.h"
#include "Engine/Runtime/Time.h"
#include "Player/LogCategories.h"
#include "Player/Media/PlayerMediaFiles.h"

namespace ViviruZI::Player {

using namespace Engine;

namespace {

/// How many new frames show that a video is really moving.
constexpr std::uint64_t FramesBeforeReveal = 2;

/// Null when the file is not a picture. Throws `FileError`, and `DecodingError` when this installation lacks a library
/// that the picture's decoder needs.
std::shared_ptr<Texture> ReadPicture(const std::filesystem::path& path)
{
    const auto image = Image::Decode(Files::ReadAll(path));
    return image ? Texture::FromImage(*image) : nullptr;
}

} // namespace

void FlatBackgroundRenderer::LoadScene(const std::optional<FlatBackground>& background, std::optional<float> loopTime,
                                       std::function<void()> onReady)
{
    // Drops a reveal still under way together with its `onReady`, so the earlier load is never
    // answered as ready.
    Stop();
    if (!background) {
        Clear();
        Log::Warning(Logs::FlatBackground,
                     "scene is FLAT but has no usable background. Either the media is still processing "
                     "server-side, or this scenario was downloaded by a build that did not know about flatBackground — "
                     "delete and re-download it.");
        return AnnounceReady(onReady, false);
    }

    _screen->Reshape(_distance);

    const auto path = PlayerMediaFiles::ResolvePath(_mediaFolderPath, background->RelativePath);
    std::error_code missing;
    // With an error code this call does not throw, so an unreadable path ends in the warning
    // below. The size it returns then means nothing, hence the 0 in the log.
    const auto size = std::filesystem::file_size(path, missing);
    Log::Info(Logs::FlatBackground, "kind={} rel='{}' folder='{}' exists={} size={} shader={}",
              background->IsVideo ? "VIDEO" : "IMAGE", background->RelativePath, _mediaFolderPath.string(),
              BoolText(!missing), missing ? 0 : size, _screen->ShaderName());

    if (missing) {
        Log::Warning(Logs::FlatBackground,
                     "file not on disk: '{}'. If the scenario was downloaded by an older build, its "
                     "cached payload has no flatBackground at all — delete and re-download it.",
                     path.string());
        _screen->ShowImage(nullptr);
    } else if (background->IsVideo) {
        // No answer yet: `CompleteReveal` gives it once the video moves.
        return LoadVideo(*background, loopTime, std::move(onReady));
    } else {
        LoadImage(path);
    }
    _screen->SetVisible(true);
    // A still picture or a missing file has nothing to play, so it counts as ended at once and
    // `OnVideoEnded` follows the answer.
    AnnounceReady(onReady, true);
}

void FlatBackgroundRenderer::Stop()
{
    // Cancels the token that `AnnounceReady` holds across its callback, which is how it learns
    // that its scene has been replaced.
    _load.Renew();
    _reveal.reset();
    _paused = _hasEnded = false;
    _video.Close();
}

void FlatBackgroundRenderer::Clear()
{
    Stop();
    _screen->ShowImage(nullptr);
    _screen->SetVisible(false);
}

void FlatBackgroundRenderer::Pause()
{
    // This also halts `Update`, so neither the wait for the first frame nor the swap timeout runs
    // on during a pause.
    _paused = true;
    _video.GetPlayer().Pause();
}

void FlatBackgroundRenderer::Resume()
{
    _paused = false;
    // Before the first frame is there, `Running` is empty and playing is left to
    // `AwaitFirstFrame`, which must count the frames first.
    if (!_reveal || _reveal->Running)
        _video.GetPlayer().Play();
}

void FlatBackgroundRenderer::Awake()
{
    _screen.emplace(GetNode());

    const VideoPlayer& player = _video.GetPlayer();
    _subscriptions += player.FrameDelivered.Subscribe([this](const VideoFrame& frame) {
        if (!_reveal)
            _screen->ShowFrame(frame);
    });
    _subscriptions += _video.OnEnded.Subscribe([this] {
        // An end during the reveal is not passed on here, for the scene has not been answered yet.
        // `CompleteReveal` asks the video again and announces it after the answer.
        _hasEnded = !_reveal;
        if (_hasEnded)
            OnVideoEnded.Raise();
    });
    _subscriptions += _video.OnError.Subscribe([&player] {
        Log::Warning(Logs::FlatBackgroundRenderer, "Video error: {} ({})", NameOf(player.Error()), player.ErrorText());
    });
    _subscriptions +=
        _video.OnSubtitleTextChanged.Subscribe([this](const std::string& text) { OnSubtitleTextChanged.Raise(text); });
}

void FlatBackgroundRenderer::Update()
{
    if (!_reveal || _paused)
        return;
    if (!_reveal->Running)
        return AwaitFirstFrame(Time::DeltaTime());

    *_reveal->Running += Time::DeltaTime();
    // With 1 frame at the start, the count must reach 3. A clip too short for that is let through
    // by its end, and a stalled one by the timeout.
    const bool isMoving = _video.GetPlayer().FrameCount() >= _reveal->FramesAtStart + FramesBeforeReveal;
    if (isMoving || _video.HasEnded() || *_reveal->Running >= SwapTimeout)
        CompleteReveal();
}

void FlatBackgroundRenderer::LateUpdate()
{
    _screen->UpdateGlow(Time::DeltaTime());
}

void FlatBackgroundRenderer::OnDestroy()
{
    // Unsubscribed first, so that nothing the video reports while it closes is passed on.
    _subscriptions.Clear();
    Clear();
}

void FlatBackgroundRenderer::LoadVideo(const FlatBackground& background, std::optional<float> loopTime,
                                       std::function<void()> onReady)
{
    ShowPoster(PlayerMediaFiles::ResolvePath(_mediaFolderPath, background.ThumbnailRelativePath));
    // Set before the video opens, so that a frame or an end reported from within `Open` already
    // finds the reveal in place.
    _reveal = Reveal{std::move(onReady)};
    _video.Open(_mediaFolderPath, background.RelativePath, background.Subtitles, loopTime);
}

void FlatBackgroundRenderer::LoadImage(const std::filesystem::path& path)
{
    std::shared_ptr<Texture> image;
    try {
        image = ReadPicture(path);
        if (!image)
            Log::Warning(Logs::FlatBackgroundRenderer, "Could not decode image: {}", path.string());
    } catch (const FileError& error) {
        Log::Warning(Logs::FlatBackgroundRenderer, "Failed to read image '{}': {}", path.string(), error.what());
    } catch (const DecodingError& error) {
        Log::Warning(Logs::FlatBackgroundRenderer, "Could not decode image: {}: {}", path.string(), error.what());
    }
    // After a failure this is null, which takes the previous scene's picture away; the scene is
    // still answered as ready.
    _screen->ShowImage(std::move(image));
}

// Without a poster the previous scene's picture stays a moment longer, which is better than a flash of black.
void FlatBackgroundRenderer::ShowPoster(const std::filesystem::path& path)
{
    try {
        if (auto poster = Files::Exists(path) ? ReadPicture(path) : nullptr) {
            _screen->ShowImage(std::move(poster));
            _screen->SetVisible(true);
        }
    } catch (const std::runtime_error& error) {
        Log::Warning(Logs::FlatBackgroundRenderer, "Could not read poster '{}': {}", path.string(), error.what());
    }
}

void FlatBackgroundRenderer::AwaitFirstFrame(float deltaTime)
{
    switch (_video.AwaitFirstFrame(deltaTime)) {
    case SceneVideo::FirstFrame::Awaited: return;
    case SceneVideo::FirstFrame::Failed: break;
    case SceneVideo::FirstFrame::Ready:
        Log::Info(Logs::FlatBackground, "first frame after {:.2f}s (the poster was on screen meanwhile)",
                  _video.SecondsWaited());
        break;
    case SceneVideo::FirstFrame::TimedOut:
        Log::Warning(Logs::FlatBackground,
                     "no first frame after {:.0f}s — showing the scene anyway. The video file is most "
                     "likely corrupt or in an unsupported format.",
                     SceneVideo::FirstFrameTimeout);
        break;
    }
    // A failure and a timeout go on just like a first frame, so that a broken video cannot hold up
    // the scene for good.
    _reveal->Running = 0;
    // Taken before `Play`, so that frames delivered while preparing do not pass for movement.
    _reveal->FramesAtStart = _video.GetPlayer().FrameCount();
    _video.GetPlayer().Play();
}

void FlatBackgroundRenderer::CompleteReveal()
{
    // Emptied before anything is announced, because `onReady` may load another scene, which sets a
    // new `_reveal`. The local copy keeps the callback alive meanwhile.
    const Reveal reveal = *std::exchange(_reveal, std::nullopt);
    _screen->ShowImage(nullptr);
    // The frame handler ignored what came during the reveal, so the current frame is fetched here.
    if (const VideoFrame* frame = _video.GetPlayer().Frame())
        _screen->ShowFrame(*frame);
    _screen->SetVisible(true);
    AnnounceReady(reveal.OnReady, _video.HasEnded());
}

void FlatBackgroundRenderer::AnnounceReady(const std::function<void()>& onReady, bool hasEnded)
{
    // Taken before the callback: if `onReady` stops this scene or loads another, `_load` is
    // renewed, this token is cancelled, and the old scene's end is not announced over the new one.
    const CancellationToken token = _load.Token();
    _hasEnded = hasEnded;
    if (onReady)
        onReady();
    if (hasEnded && !token.IsCancellationRequested())
        OnVideoEnded.Raise();
}

} // namespace ViviruZI::Player
