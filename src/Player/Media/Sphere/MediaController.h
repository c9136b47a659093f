#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Playback/PlaybackScene.h"
#include "Engine/Scene/Component.h"
#include "Player/Media/SceneVideo.h"
#include "Player/Media/SceneVolume.h"
#include "Player/Media/Sphere/SphereScreen.h"

#include <array>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

namespace ViviruZI::Player {

/// Shows the video or picture of a sphere scene.
///
/// Two players take turns: the next video opens on the idle one and is already running when the sphere changes over,
/// so a change of scene never shows black.
class MediaController : public Engine::Component {
public:
    /// How long the next video runs unseen before it takes over.
    static constexpr float SwapDelay = 0.3f;

    /// The shown video has finished, or has failed and never will. It follows the `onReady` of its scene.
    Event<> OnVideoEnded;
    /// Empty between cues.
    Event<const std::string&> OnSubtitleTextChanged;
    /// A scene's media could not be shown because this installation lacks one of the media libraries; the scene goes
    /// on without it.
    Event<> OnMediaLibraryMissing;

    /// Takes a sphere made by `SphereScreen::CreateSphere`.
    explicit MediaController(Engine::MeshRenderer& sphere);

    void SetMediaFolderPath(std::filesystem::path path) { _mediaFolderPath = std::move(path); }
    std::filesystem::path ResolveMediaPath(std::string_view relativePath) const;

    /// Calls `onReady` once the media is on the sphere or has proved unusable: at once when there is none, otherwise
    /// in a later frame. A further load, `Stop` or `FadeOut` before that cancels the call. It also ends a pause.
    void LoadScene(const std::optional<SceneMedia>& media, std::optional<float> loopTime,
                   std::function<void()> onReady);

    /// Also holds a change of video that is under way.
    void Pause();
    void Resume();

    /// Pausing is all there is to do: the idle player gives its memory back as soon as it is replaced, and holds a
    /// video only while the next scene's is on its way, which closing it would lose.
    void PauseAndFreeMemory() { Pause(); }

    /// Closes both players and frees the picture, leaving the sphere black.
    void Stop();
    void FadeOut() { Stop(); }

    /// As `Stop`, and nothing is loaded afterwards.
    void ForceDisposeMediaPlayers();

    void SetSphereVisible(bool visible) { _screen.SetVisible(visible); }
    void SetStereoscopic(bool enabled) { _screen.SetStereoscopic(enabled); }

    void SetVolume(float volume);
    void SetDucked(bool ducked) { _volume.SetDucked(ducked); }

    /// The run follows the video through its events; the tests read the playback here.
    bool HasEnded() const { return !_swap && Current().HasEnded(); }
    float CurrentTime() const { return static_cast<float>(Current().GetPlayer().CurrentTime()); }
    float Duration() const { return static_cast<float>(Current().GetPlayer().Duration()); }

protected:
    void Update() override;
    void OnDestroy() override { ForceDisposeMediaPlayers(); }

private:
    /// A video on its way to the sphere.
    struct Swap {
        SceneMedia Media;
        std::function<void()> OnReady;
        /// How long it has run unseen; empty until its first frame is there.
        std::optional<float> Running;
    };

    SceneVideo& Current() { return _videos[_current]; }
    const SceneVideo& Current() const { return _videos[_current]; }
    SceneVideo& Next() { return _videos[1 - _current]; }

    void SetUp(SceneVideo& video, std::string_view name);
    void CancelLoad();
    void ClosePlayers();
    Task<> LoadImage(SceneMedia media, std::function<void()> onReady, CancellationToken token);
    void ReportIfLibraryMissing();
    void AdvanceSwap(float deltaTime);
    void CompleteSwap();
    void ApplyVolume();

    std::array<SceneVideo, 2> _videos;
    std::size_t _current = 0;
    SphereScreen _screen;
    SceneVolume _volume;
    std::optional<Swap> _swap;
    CancellationTokenSource _load;
    std::filesystem::path _mediaFolderPath;
    bool _paused = false;
    bool _disposed = false;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Player
