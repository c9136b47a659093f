#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Event.h"
#include "Data/Playback/PlaybackScenario.h"
#include "Engine/Scene/Handle.h"

namespace ViviruZI::Player {
class PlayerCameraController;
class PlayerOverlay2D;
class PlayerOverlayVR;
class PlayerSceneController;
} // namespace ViviruZI::Player

namespace ViviruZI::Application {

/// The control bar of a flat screen or the look-down menu of a headset, acting on one run and remembering the user's
/// choices for the next.
class PlayerControls {
public:
    static constexpr float FovZoomed = 40;

    /// `look` is null on a headset.
    PlayerControls(PresenterDependencies deps, std::shared_ptr<const PlaybackScenario> scenario,
                   std::shared_ptr<Player::PlayerSceneController> scene,
                   std::shared_ptr<Player::PlayerCameraController> look);
    ~PlayerControls();

private:
    void CreateOverlay2D();
    void CreateOverlayVR();
    /// The buttons that both have.
    template <typename Overlay>
    void ConnectCommon(Overlay& overlay, std::function<void()> onPress);
    bool ScenarioHasSubtitles() const;
    void ApplyMuted(bool muted);
    void SetZoomed(bool zoomed);

    PresenterDependencies _deps;
    const std::shared_ptr<const PlaybackScenario> _scenario;
    const std::shared_ptr<Player::PlayerSceneController> _scene;
    const std::shared_ptr<Player::PlayerCameraController> _look;
    std::unique_ptr<Player::PlayerOverlay2D> _overlay;
    Engine::Handle<Player::PlayerOverlayVR> _overlayVR;
    Subscriptions _subscriptions;
    bool _isZoomed = false;
};

} // namespace ViviruZI::Application
