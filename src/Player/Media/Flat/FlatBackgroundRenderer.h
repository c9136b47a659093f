#pragma once

#include "Core/Event.h"
#include "Data/Playback/PlaybackScene.h"
#include "Engine/Scene/Component.h"
#include "Player/Media/Flat/FlatScreen.h"
#include "Player/Media/SceneVideo.h"

#include <filesystem>
#include <functional>
#include <optional>

namespace ViviruZI::Player {

/// Shows the picture or video of a flat scene. A video starts behind its poster and takes over once it is moving.
class FlatBackgroundRenderer : public Engine::Component {
public:
    /// The longest that a started video stays behind its poster.
    static constexpr float SwapTimeout = 2;

    /// The video has finished, or has failed and never will; a picture ends at once. It follows its scene's `onReady`.
    Event<> OnVideoEnded;
    /// Empty between cues.
    Event<const std::string&> OnSubtitleTextChanged;

    /// Sets the screen's distance for the scenes to come.
    void Configure(float distance) { _distance = distance; }
    void SetMediaFolderPath(std::filesystem::path path) { _mediaFolderPath = std::move(path); }

    /// Calls `onReady` once the background is on screen or has proved unusable; only a video does so in a later frame.
    /// A further load, `Stop` or `Clear` before that cancels the call. It also ends a pause.
    void LoadScene(const std::optional<FlatBackground>& background, std::optional<float> loopTime,
                   std::function<void()> onReady);

    /// Closes the video and leaves its last picture.
    void Stop();

    /// Closes the video, frees the picture and hides the screen.
    void Clear();

    /// Also holds a video that is still behind its poster.
    void Pause();
    void Resume();

    /// Linear gain from 0 to 1, for this scene and those to come.
    void SetVolume(float volume) { _video.GetPlayer().SetVolume(volume); }

    /// A hidden screen comes up with the first picture that a scene has for it.
    bool IsVisible() const { return _screen->IsVisible(); }
    void SetVisible(bool visible) { _screen->SetVisible(visible); }
    void SetAmbilightEnabled(bool enabled) { _screen->SetGlowEnabled(enabled); }

    /// Reshapes the screen after the curvature or the fit of `FlatSceneGeometry` has changed.
    void RefreshCurvature() { _screen->Reshape(_distance); }

    /// The run follows the video through its events; the tests read the playback here.
    bool HasEnded() const { return _hasEnded; }
    float CurrentTime() const { return static_cast<float>(_video.GetPlayer().CurrentTime()); }
    float Duration() const { return static_cast<float>(_video.GetPlayer().Duration()); }

protected:
    void Awake() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    /// A video that is still behind its poster.
    struct Reveal {
        std::function<void()> OnReady;
        /// How long it has been playing; empty until its first frame is there.
        std::optional<float> Running;
        std::uint64_t FramesAtStart = 0;
    };

    void LoadVideo(const FlatBackground& background, std::optional<float> loopTime, std::function<void()> onReady);
    void LoadImage(const std::filesystem::path& path);
    void ShowPoster(const std::filesystem::path& path);
    void AwaitFirstFrame(float deltaTime);
    void CompleteReveal();
    void AnnounceReady(const std::function<void()>& onReady, bool hasEnded);

    SceneVideo _video;
    std::optional<FlatScreen> _screen;
    std::optional<Reveal> _reveal;
    CancellationTokenSource _load;
    std::filesystem::path _mediaFolderPath;
    float _distance = 5;
    bool _paused = false;
    bool _hasEnded = false;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Player
