/*
 * Builds one of two overlays for a run and connects its buttons to the scene, the view and the
 * stored preferences. A camera controller in _look brings the flat bar with gyro and zoom; without
 * one comes the headset menu with stereo and curvature. A remembered toggle is saved and applied
 * at once, and the next run starts from the saved value. The handlers capture this object, so
 * _subscriptions must not outlive it.
 */
#include "Application/Presentation/Screens/Player/PlayerControls.h"

#include "AppConfig/RuntimeSettings.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Localization/L.h"
#include "Player/Camera/PlayerCameraController.h"
#include "Player/Overlays/Controls/PlayerOverlay2D.h"
#include "Player/Overlays/Controls/PlayerOverlayVR.h"
#include "Player/PlayerSceneController.h"
#include "Player/Voice/PlayerVoiceController.h"
#include "Utils/LocalPrefs.h"

#include <algorithm>
#include <ranges>

namespace ViviruZI::Application {
namespace {

namespace Prefs = Utils::LocalPrefs::Variables;

constexpr float ZoomSeconds = 0.3f;
/// The commands of the look-down menu while it shows.
constexpr const char* NadirContext = "nadir";

} // namespace

PlayerControls::PlayerControls(PresenterDependencies deps, std::shared_ptr<const PlaybackScenario> scenario,
                               std::shared_ptr<Player::PlayerSceneController> scene,
                               std::shared_ptr<Player::PlayerCameraController> look)
    : _deps(std::move(deps)), _scenario(std::move(scenario)), _scene(std::move(scene)), _look(std::move(look))
{
    if (_look)
        CreateOverlay2D();
    else
        CreateOverlayVR();
    // The overlays were only told their starting state; these calls bring the sound, subtitles and
    // stereo of the scene in line with it.
    ApplyMuted(Prefs::PlayerMuted.Get());
    _scene->SetSubtitlesEnabled(Prefs::SubtitlesEnabled.Get());
    _scene->SetStereoEnabled(Prefs::StereoEnabled.Get());
}

PlayerControls::~PlayerControls()
{
    // The flat bar is freed by its owning pointer, while the headset menu sits on a scene node and
    // is disposed of here.
    if (_overlayVR)
        _overlayVR->Dispose();
    // The next run's bar starts unzoomed, and so must its view.
    if (_isZoomed && !_look->IsDestroyed())
        _look->AnimateFov(_look->BaseFieldOfView(), ZoomSeconds);
}

void PlayerControls::CreateOverlay2D()
{
    const bool hasGyro = _look->HasGyroscope();
    _look->SetGyroEnabled(Prefs::GyroEnabled.Get());
    // The gyro button starts on only if the device has the sensor, whatever the stored choice
    // says.
    _overlay = std::make_unique<Player::PlayerOverlay2D>(
        Player::PlayerOverlay2D::Options{.HasPdf = !_scenario->PdfSlides.empty(),
                                         .HasSubtitles = ScenarioHasSubtitles(),
                                         .MutedBgColor = _deps.RuntimeSettings->SecondaryColor.DefaultColor,
                                         .StartMuted = Prefs::PlayerMuted.Get(),
                                         .StartGyroEnabled = hasGyro && Prefs::GyroEnabled.Get(),
                                         .HasGyro = hasGyro,
                                         .StartSubtitlesEnabled = Prefs::SubtitlesEnabled.Get()});
    // The empty action means that the common buttons of the flat bar give no pulse from here.
    ConnectCommon(*_overlay, [] {});

    _subscriptions += _overlay->OnToggleGyro.Subscribe([this](bool on) {
        Prefs::GyroEnabled.Set(on);
        _look->SetGyroEnabled(on);
    });
    _subscriptions += _overlay->OnToggleCollapsed.Subscribe([this](bool collapsed) {
        _deps.Haptics->PlayLight();
        _scene->SetMenuOpen(!collapsed);
    });
    _subscriptions += _overlay->OnToggleZoom.Subscribe([this] { SetZoomed(!_isZoomed); });
    // The button flips the zoom, but a pinch names a direction. Pinching in while already zoomed
    // is ignored, so neither the animation nor the pulse repeats.
    _subscriptions += _look->OnPinchZoom.Subscribe([this](bool zoomIn) {
        if (zoomIn == _isZoomed)
            return;
        SetZoomed(zoomIn);
        _deps.Haptics->PlayLight();
    });

    const auto showProjection = [this, hasGyro](bool isFlat) { _overlay->SetGyroButtonVisible(hasGyro && !isFlat); };
    _subscriptions += _scene->OnSceneProjectionChanged.Subscribe(showProjection);
    // The event tells of later changes, so the current scene is applied once by hand.
    showProjection(_scene->CurrentSceneIsFlat());
}

void PlayerControls::CreateOverlayVR()
{
    auto& host = Engine::Node::Create("PlayerOverlayVR_Host");
    // The menu is placed where the camera is at this moment.
    host.SetPosition(Engine::Camera::Main()->GetNode().Position());
    _overlayVR = host.Add<Player::PlayerOverlayVR>();
    _overlayVR->Init({.HasPdf = !_scenario->PdfSlides.empty(),
                      .HasSubtitles = ScenarioHasSubtitles(),
                      .MutedBgColor = _deps.RuntimeSettings->SecondaryColor.DefaultColor,
                      .StartMuted = Prefs::PlayerMuted.Get(),
                      .StartSubtitlesEnabled = Prefs::SubtitlesEnabled.Get(),
                      .StartStereoEnabled = Prefs::StereoEnabled.Get(),
                      .Haptics = _deps.Haptics,
                      .Audio = _deps.Audio});
    const auto pulse = [haptics = _deps.Haptics] { haptics->PlayLight(); };
    ConnectCommon(*_overlayVR, pulse);

    _subscriptions += _overlayVR->OnToggleStereo.Subscribe([this, pulse](bool on) {
        pulse();
        Prefs::StereoEnabled.Set(on);
        _scene->SetStereoEnabled(on);
    });
    _subscriptions += _overlayVR->OnToggleScreenCurved.Subscribe([this, pulse](bool curved) {
        pulse();
        _scene->SetScreenCurved(curved);
    });

    const auto showStereo = [this](bool isStereo) { _overlayVR->SetStereoButtonVisible(isStereo); };
    const auto showProjection = [this](bool isFlat) {
        _overlayVR->SetCurvatureButtonVisible(isFlat);
        // Leaving a flat scene resets the curvature, and the value is read back only afterwards,
        // so the scene receives the reset state. Going from one flat scene to another keeps the
        // user's choice.
        if (!isFlat)
            _overlayVR->ResetCurvature();
        _scene->SetScreenCurved(_overlayVR->ScreenCurved());
    };
    // There may be no voice controller, and then the menu has only its buttons. Otherwise replay
    // and stop can also be spoken, under one context name so that hiding the menu removes both
    // together.
    if (auto* voice = _scene->Voice()) {
        _subscriptions += _overlayVR->OnVisibilityChanged.Subscribe([this, voice](bool visible) {
            if (!visible)
                return voice->ClearContextCommands(NadirContext);
            voice->SetContextCommands(NadirContext,
                                      {{L::ScenarioHud_Command_ReplayScene(), [this] { _scene->ReplayCurrentScene(); }},
                                       {L::ScenarioHud_Command_StopPlaying(), [this] { _scene->Abort(); }}});
        });
    }
    _subscriptions += _scene->OnSceneStereoStateChanged.Subscribe(showStereo);
    _subscriptions += _scene->OnSceneProjectionChanged.Subscribe(showProjection);
    // Both buttons are set for the current scene, since the events above cover only what changes
    // from now on.
    showStereo(_scene->CurrentSceneIsStereo());
    showProjection(_scene->CurrentSceneIsFlat());
}

// A template lets both overlays use the same wiring: each needs only to have the events and
// SetVisible under these names.
template <typename Overlay>
void PlayerControls::ConnectCommon(Overlay& overlay, std::function<void()> onPress)
{
    // The events differ in what they carry: replay sends nothing and mute sends a bool, so the
    // handler passes on whatever arrives. It holds copies of onPress and action, because both
    // locals are gone when a button is pressed.
    const auto on = [&](const auto& event, auto action) {
        _subscriptions += event.Subscribe([onPress, action](auto... state) {
            onPress();
            action(state...);
        });
    };
    on(overlay.OnReplayScene, [this] { _scene->ReplayCurrentScene(); });
    on(overlay.OnOpenPdf, [this] { _scene->OpenMediaPanel(_scenario->PdfSlides); });
    on(overlay.OnClose, [this] { _scene->Abort(); });
    on(overlay.OnToggleMute, [this](bool muted) {
        Prefs::PlayerMuted.Set(muted);
        ApplyMuted(muted);
    });
    on(overlay.OnToggleSubtitles, [this](bool enabled) {
        Prefs::SubtitlesEnabled.Set(enabled);
        _scene->SetSubtitlesEnabled(enabled);
    });
    // The overlay gives way to any media panel, not only to one opened by its own button. These
    // handlers bypass onPress, since nobody pressed anything.
    _subscriptions += _scene->OnMediaPanelOpened.Subscribe([&overlay] { overlay.SetVisible(false); });
    _subscriptions += _scene->OnMediaPanelHidden.Subscribe([&overlay] { overlay.SetVisible(true); });
}

bool PlayerControls::ScenarioHasSubtitles() const
{
    // One scene is enough, with subtitles on either its media or its flat background; a scenario
    // without scenes has none.
    return std::ranges::any_of(_scenario->Scenes, [](const auto& entry) {
        const PlaybackScene& scene = entry.second;
        return (scene.Media && !scene.Media->Subtitles.empty()) ||
               (scene.FlatBackground && !scene.FlatBackground->Subtitles.empty());
    });
}

void PlayerControls::ApplyMuted(bool muted)
{
    // The listener and the scene get the same volume, 0 or 1, so that the two cannot disagree
    // after a toggle.
    const float volume = muted ? 0 : 1;
    Engine::AudioMixer::Instance().SetListenerVolume(volume);
    _scene->SetVolume(volume);
}

void PlayerControls::SetZoomed(bool zoomed)
{
    // Only the flat bar's wiring leads here, so _look and _overlay are set. On a headset the flag
    // stays false, which is why the destructor can use _look after testing the flag alone.
    _isZoomed = zoomed;
    _look->AnimateFov(zoomed ? FovZoomed : _look->BaseFieldOfView(), ZoomSeconds);
    // A pinch changes the zoom without the button, so the bar has to be told.
    _overlay->SetZoomState(zoomed);
}

} // namespace ViviruZI::Application
