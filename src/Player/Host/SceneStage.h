#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Playback/PlaybackScenario.h"
#include "Engine/Scene/Node.h"
#include "Player/Host/FlatFraming.h"

#include <memory>

namespace ViviruZI::Engine {
class Material;
}

namespace ViviruZI::Player {

class FlatBackgroundRenderer;
class MediaController;
class NadirDisc;

/// What a scene's elements stand in front of: the sphere or the flat screen, with the viewer turned the right way.
/// The last scene's picture stays until the next one's is there. It is owned by `shared_ptr`, for its loads keep it.
class SceneStage : public std::enable_shared_from_this<SceneStage> {
public:
    static constexpr float DimLevel = 0.35f;

    Event<> OnVideoEnded;
    Event<const std::string&> OnSubtitleTextChanged;
    /// The sphere's media cannot be shown on this installation.
    Event<> OnMediaLibraryMissing;
    Event<bool> OnStereoStateChanged;
    /// True for the flat screen.
    Event<bool> OnProjectionChanged;
    Event<> OnScreenReshaped;
    /// A sphere scene is ready and is about to turn the viewer to its north.
    Event<> OnBeforeTurn;

    /// `look` is null on a headset.
    SceneStage(Engine::Node& sphereRoot, float sphereRadius, const PlaybackScenario& scenario,
               PlayerCameraController* look);
    ~SceneStage();

    bool CurrentSceneIsFlat() const { return _isFlat; }
    bool CurrentSceneIsStereo() const { return _isStereo; }

    void BeginRun();
    /// Ends once the scene's picture is there, with the viewer turned towards it, or once it has proved unusable; true
    /// then. A further load, `EndRun` or `showing` gives it up, and it ends with false and nothing shown. It ends
    /// inside the call that answers or gives up, so a caller that awaits it goes on before the screen announces
    /// anything more, such as the end of its video; a screen that answers at once has said all that by the time this
    /// returns.
    Task<bool> LoadAsync(std::shared_ptr<const PlaybackScene> scene, CancellationToken showing = {});
    /// The flat screen goes; a panorama stays until `FadeOut`.
    void EndRun();
    void FadeOut();
    void Update(float deltaTime);

    /// While a media panel, the scene graph or the search holds the run. A paused sphere keeps no idle video but the
    /// next scene's on its way.
    void SetPaused(bool paused);
    void SetVolume(float volume);
    void SetDucked(bool ducked);
    void SetStereoEnabled(bool enabled);
    void SetScreenCurved(bool curved);
    /// Darkens the panorama, over a moment.
    void SetWorldDim(bool dim);
    void OnViewRecentred();

private:
    void PrepareFlatScene();
    void HandOverToSphere();
    void HideSphere();
    void ApplyNorthOffset(const PlaybackScene& scene);
    void FaceFlatSceneToUser();
    void ReshapeScreen();
    void SetStereoState(bool isStereo);
    void UpdateDim(float deltaTime);

    Engine::Handle<Engine::Node> _sphereRoot;
    Engine::Handle<PlayerCameraController> _look;
    std::shared_ptr<Engine::Material> _sphereMaterial;
    std::shared_ptr<MediaController> _sphere;
    std::shared_ptr<FlatBackgroundRenderer> _flat;
    std::unique_ptr<NadirDisc> _nadirDisc;
    /// Nothing on a headset.
    std::optional<FlatFraming> _framing;
    CancellationTokenSource _load;
    Subscriptions _subscriptions;

    bool _isFlat = false;
    bool _isStereo = false;
    bool _stereoEnabled = true;
    bool _isFirstSceneOfRun = true;
    float _dimFrom = 1;
    float _dimTo = 1;
    float _dimElapsed = 0;
};

} // namespace ViviruZI::Player
