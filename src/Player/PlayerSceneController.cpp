/*
 * Carries a run from scene to scene: a scene request clears the old element groups, loads the
 * background on the stage, then builds the new groups and starts their timeline, while activated
 * elements go back to the state machine. Awake creates the parts before it connects their events,
 * so playback and the setters need it to have run. EndParts takes the parts down again, and
 * `_stage`, reset last, marks whether they exist. A media panel or the test tools can hold the
 * run, and SetPaused spreads that hold over the parts.
 */
#include "Player/PlayerSceneController.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Data/Services/NullFeedback.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Runtime/Time.h"
#include "Engine/Scene/Scene.h"
#include "Localization/L.h"
#include "Player/Camera/PlayerCameraController.h"
#include "Player/Host/Captions.h"
#include "Player/Host/ElementMedia.h"
#include "Player/Host/SceneStage.h"
#include "Player/LogCategories.h"
#include "Player/Overlays/Captions/SubtitleOverlay.h"
#include "Player/Overlays/MediaPanel/MediaPanel2D.h"
#include "Player/Overlays/MediaPanel/MediaPanelOverlay.h"
#include "Player/Rendering/ElementSizes.h"
#include "Player/Rendering/PlayerElementsGroupManager.h"
#include "Player/TestMode/TestTools.h"
#include "Player/Voice/PlayerVoiceController.h"
#include "Player/Voice/VoiceIndicatorVR.h"
#include "Toolkit/Panels/Document.h"
#include "Toolkit/Toolkit.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Feedback/XRHapticService.h"

namespace ViviruZI::Player {
namespace {

using namespace Toolkit;

constexpr const char* DefaultPrimaryColor = "#FF6B35";
// On a headset the hover haptic goes to elements with one of these classes, such as the
// `player-direction` that DirectionRenderer sets, so a renamed class must change here too.
constexpr const char* InteractiveElements = ".player-button, .player-hotspot, .player-icon-button, .player-direction";

/// A still counts as a video that has ended.
bool IsStill(const PlaybackScene& scene)
{
    if (scene.Projection == SceneProjection::Flat)
        return !scene.FlatBackground || !scene.FlatBackground->IsVideo;
    // A scene without media is still as well, and ShowSceneAsync reports its video as ended once
    // the timeline has started.
    return !scene.Media || scene.Media->Type == SceneMediaType::Image360 ||
           scene.Media->Type == SceneMediaType::Image180;
}

} // namespace

PlayerSceneController& PlayerSceneController::Load(Setup setup)
{
    auto& root = Engine::Scene::Current().LoadAdditive("Player");
    // Only the height is taken over: a camera at (0.3, 1.6, -0.2) puts the root at (0, 1.6, 0).
    // Without a main camera the position is left alone.
    if (const auto* camera = Engine::Camera::Main())
        root.SetLocalPosition({0, camera->GetNode().Position().y, 0});
    return root.CreateChild("SphereRoot").Add<PlayerSceneController>(std::move(setup));
}

// `_isVR` reads the member `_setup`, because the parameter has been moved from by then. This needs
// `_setup` to stay declared before `_isVR`.
PlayerSceneController::PlayerSceneController(Setup setup) : _setup(std::move(setup)), _isVR(!_setup.CameraController)
{
    // With the null service in place, later calls such as PlayLight need no check. Audio gets no
    // such default and may still be null when the test tools receive it.
    if (!_setup.Haptics)
        _setup.Haptics = std::make_shared<NullHapticService>();
    const auto& themeColor = _setup.Scenario->Theme.PrimaryColor;
    // There are two defaults: an empty theme colour becomes `DefaultPrimaryColor`, while a text
    // that cannot be parsed becomes `FallbackColor` inside ParseHexColor.
    _primaryColor = ParseHexColor(themeColor.empty() ? DefaultPrimaryColor : themeColor);
}

PlayerSceneController::~PlayerSceneController()
{
    // The parts hold the controllers by reference: they end first, in their own order, whatever the members' order.
    if (_stage)
        EndParts();
}

bool PlayerSceneController::CurrentSceneIsStereo() const
{
    return _stage->CurrentSceneIsStereo();
}

bool PlayerSceneController::CurrentSceneIsFlat() const
{
    return _stage->CurrentSceneIsFlat();
}

void PlayerSceneController::StartPlayback()
{
    // The stage and the test tools hear of the run before the scenario starts, so they are ready
    // for the first scene request.
    _stage->BeginRun();
    if (_testTools)
        _testTools->OnRunStarted();
    _playerController.StartScenario(_setup.Scenario, _setup.Config);
}

void PlayerSceneController::FadeOutMedia()
{
    _stage->FadeOut();
}

void PlayerSceneController::Cleanup()
{
    // OnDestroy calls Cleanup too. EndParts has reset the stage by then, so the second call stops
    // here.
    if (!_stage)
        return;
    EndParts();
    if (auto* root = GetNode().Parent())
        root->Destroy();
}

void PlayerSceneController::EndParts()
{
    // A load that is still waiting must see the cancelled token before the parts go. Clearing the
    // subscriptions next keeps events raised during the teardown from reaching handlers that use
    // parts already gone.
    _showing.Cancel();
    _subscriptions.Clear();
    // The controller talks to the indicator, so it goes first.
    _voice.reset();
    _voiceIndicator.reset();
    _testTools.reset();
    _mediaPanel.reset();
    _groupManager.reset();
    // The groups were built with media lanes of `_elementMedia`, so the timeline's groups and
    // those kept for the frame's end are let go before it.
    _elementController.Clear();
    ReleaseGroups();
    _elementMedia.reset();
    _captions.reset();
    // Last, because the ducking callback held by `_elementMedia` uses the stage, and the
    // destructor and Cleanup take a null stage to mean that all is done.
    _stage.reset();
}

void PlayerSceneController::OpenMediaPanel(const std::vector<PlaybackSlide>& slides,
                                           const std::string& triggerElementId)
{
    if (slides.empty())
        return;
    // A panel may still be open. Its subscriptions go first, so that its end cannot run
    // CloseMediaPanel and resume the run.
    _mediaPanelSubscriptions.Clear();
    _mediaPanel.reset();
    // The exchange stores the new trigger and resets the former one: if "a" opened a panel and "b"
    // now opens another, "a" is reset here and "b" when the panel closes.
    _elementController.ResetElementActivation(std::exchange(_mediaPanelTriggerId, triggerElementId));

    const MediaPanel::SlideContext context{_setup.Scenario->MediaFolderPath, &_elementMedia->Video(),
                                           &_elementMedia->InteractiveAudio(), _primaryColor};
    if (IsVR()) {
        // 627.564 / 5 gives about 125.5 pixels to a unit, so the sphere's radius measures one
        // focal length and panel pixels match the sizes from PixelScale.
        const auto settings = PanelSettings::World(SphereFocalLength / SphereRadius);
        _mediaPanel = std::make_unique<MediaPanel::MediaPanelOverlay>(GetNode(), SphereRadius, settings, context);
    } else {
        _mediaPanel = std::make_unique<MediaPanel::MediaPanel2D>(context);
    }
    _mediaPanelSubscriptions += _mediaPanel->OnClosed.Subscribe([this] { CloseMediaPanel(); });
    _mediaPanelSubscriptions += _mediaPanel->OnSlideChanged.Subscribe([this] { _setup.Haptics->PlayLight(); });
    _mediaPanel->Show(slides);
    if (_voice) {
        // CloseMediaPanel removes the commands under this same key.
        _voice->SetContextCommands("media",
                                   {{L::MediaPanel_Command_NextSlide(), [this] { _mediaPanel->NextSlide(); }},
                                    {L::MediaPanel_Command_PreviousSlide(), [this] { _mediaPanel->PreviousSlide(); }},
                                    {L::MediaPanel_Command_Close(), [this] { CloseMediaPanel(); }}});
    }
    if (_testTools)
        _testTools->OnMediaPanel(true);
    // The run is paused before the event is raised, so listeners find it already held.
    SetPaused(true);
    OnMediaPanelOpened.Raise();
}

void PlayerSceneController::SetVolume(float volume)
{
    _stage->SetVolume(volume);
    // The element media is only muted or not: a volume of 0.2 reaches the stage as 0.2 but leaves
    // the element media unmuted.
    _elementMedia->SetMuted(volume == 0);
}

void PlayerSceneController::SetSubtitlesEnabled(bool enabled)
{
    _captions->Subtitles().SetEnabled(enabled);
}

void PlayerSceneController::SetStereoEnabled(bool enabled)
{
    _stage->SetStereoEnabled(enabled);
}

void PlayerSceneController::SetScreenCurved(bool curved)
{
    _stage->SetScreenCurved(curved);
}

void PlayerSceneController::SetMenuOpen(bool open)
{
    _captions->SetMenuOpen(open);
}

void PlayerSceneController::OnViewRecentred()
{
    _stage->OnViewRecentred();
}

void PlayerSceneController::Awake()
{
    const auto& scenario = *_setup.Scenario;
    // The stage comes first, as the ducking callback below uses it. The camera pointer is null on
    // a headset.
    _stage = std::make_shared<SceneStage>(GetNode(), SphereRadius, scenario, _setup.CameraController.Get());
    _elementMedia =
        std::make_unique<ElementMedia>(scenario.MediaFolderPath, [this](bool ducked) { _stage->SetDucked(ducked); });
    const RenderContext context{.PrimaryColor = _primaryColor,
                                .MediaFolderPath = scenario.MediaFolderPath,
                                .FlatVideo = _elementMedia->VideoLane(),
                                .InteractiveAudio = _elementMedia->InteractiveLane(),
                                .MpcGazeArrows = _setup.Config.MpcGazeArrows};
    _groupManager = std::make_unique<PlayerElementsGroupManager>(GetNode(), SphereRadius, context);
    _captions = std::make_unique<Captions>(IsVR(), _primaryColor);
    if (scenario.Testing)
        CreateTestTools();
    // Connected only once the parts exist, since the handlers use the stage, captions, media and
    // groups without a check.
    Connect();
    StartVoice();
}

void PlayerSceneController::StartVoice()
{
    const auto& config = _setup.Config;
    if (!IsVR() || !config.VoiceControlActive || config.VoiceModelPath.empty())
        return;
    // Created before the voice controller, which keeps talking to it through a plain pointer.
    _voiceIndicator = std::make_unique<VoiceIndicatorVR>();
    _voice = std::make_unique<PlayerVoiceController>(_elementController, _voiceIndicator.get(), config.VoiceModelPath,
                                                     config.VoiceErrorText);
}

void PlayerSceneController::CreateTestTools()
{
    TestMode::TestTools::Host host{
        .Player = _playerController,
        .Timeline = _elementController,
        .SphereRoot = GetNode(),
        .SphereRadius = SphereRadius,
        .WorldPanels = PanelSettings::World(SphereFocalLength / SphereRadius),
        .Audio = _setup.Audio,
        .Haptics = _setup.Haptics,
        .SetPaused = [this](bool paused) { SetPaused(paused); },
        .SetLookEnabled =
            [this](bool enabled) {
                // Checked at each call, because a headset's run has no camera controller.
                if (_setup.CameraController)
                    _setup.CameraController->SetLookEnabled(enabled);
            },
        .OpenMediaPanel = [this](const auto& slides) { OpenMediaPanel(slides); },
        .AnnounceOverlay = [this](bool open) { open ? OnMediaPanelOpened.Raise() : OnMediaPanelHidden.Raise(); }};
    _testTools = std::make_unique<TestMode::TestTools>(std::move(host), _setup.Scenario, IsVR());
}

void PlayerSceneController::Update()
{
    const float deltaTime = Engine::Time::DeltaTime();
    // Nothing here asks whether the run is paused: SetPaused has told the parts, and they are
    // updated all the same.
    _stage->Update(deltaTime);
    _captions->Update(deltaTime);
    _elementController.Tick(deltaTime);
    // StartVoice creates the controller and the indicator together, so one check covers both.
    if (_voice) {
        _voice->Tick(deltaTime);
        _voiceIndicator->UpdateFollow(deltaTime);
    }
}

void PlayerSceneController::Connect()
{
    // Gathers the subscriptions in one place, so that EndParts can drop them with a single Clear.
    const auto on = [this](const auto& event, auto handler) { _subscriptions += event.Subscribe(std::move(handler)); };

    on(_playerController.OnRequestSceneLoad, [this](const auto& scene) { LoadScene(scene); });
    on(_playerController.OnScenarioEnded, [this](const auto& result) { EndRun(result); });
    on(_playerController.OnOpenMediaPanel, [this](const auto& slides, const auto& id) { OpenMediaPanel(slides, id); });

    on(_elementController.OnElementActivated, [this](const auto& element) {
        _setup.Haptics->PlayLight();
        _playerController.HandleElementActivated(element, _elementController.ActivatingByVoice());
    });
    on(_elementController.OnAudioAutoplay, [this](const auto& element) { _elementMedia->PlayElementAudio(element); });
    on(_elementController.OnAudioToggle, [this](const auto& element) { _elementMedia->ToggleElementAudio(element); });
    on(_elementController.OnTimerTick,
       [this](const auto&, float remaining, float total) { _captions->ShowTimer(remaining, total); });
    on(_elementController.OnTimerHidden, [this] { _captions->HideTimer(); });

    on(_stage->OnVideoEnded, [this] { _elementController.NotifyVideoEnded(); });
    on(_stage->OnSubtitleTextChanged, [this](const auto& text) { _captions->Subtitles().SetText(text); });
    on(_stage->OnMediaLibraryMissing,
       [this] { _captions->Subtitles().ShowNotice(L::Player_Message_MediaLibraryMissing()); });
    on(_stage->OnStereoStateChanged, [this](bool isStereo) { OnSceneStereoStateChanged.Raise(isStereo); });
    on(_stage->OnProjectionChanged, [this](bool isFlat) { OnSceneProjectionChanged.Raise(isFlat); });
    on(_stage->OnScreenReshaped, [this] { _groupManager->RefreshFlatPlacement(); });
    on(_stage->OnBeforeTurn, [this] {
        if (_testTools)
            _testTools->BeforeTurn();
    });
}

void PlayerSceneController::LoadScene(const PlaybackScene& scene)
{
    // The old groups go before the load begins, and activations stay locked while the next scene
    // is on its way.
    ClearGroups();
    _elementController.LockActivations();
    // The scene is one of the run's scenario, which the handle keeps for as long as the load needs it.
    ShowSceneAsync(std::shared_ptr<const PlaybackScene>(_playerController.Scenario(), &scene), _showing.Renew())
        .Forget();
}

Task<> PlayerSceneController::ShowSceneAsync(std::shared_ptr<const PlaybackScene> scene, CancellationToken showing)
{
    // After the wait no member may be touched until the token has been checked: Cleanup may have
    // ended the parts, or a newer scene may have taken this one's place.
    const bool isShown = co_await _stage->LoadAsync(scene, showing);
    if (!isShown || showing.IsCancellationRequested())
        co_return;
    if (_testTools)
        _testTools->OnSceneReady(scene->Projection == SceneProjection::Sphere);
    ShowGroups(scene);
    // Must follow ShowGroups, so that the notice reaches the timeline of the new scene and not a
    // cleared one.
    if (IsStill(*scene))
        _elementController.NotifyVideoEnded();
    // The document may have been opened while the scene was loading.
    if (_mediaPanel || (_testTools && _testTools->HoldsRun()))
        SetPaused(true);
}

void PlayerSceneController::ShowGroups(const std::shared_ptr<const PlaybackScene>& scene)
{
    // The manager must hold the new scene's groups before the timeline starts, because StartScene
    // is handed the manager.
    _groupManager->LoadScene(scene);
    _elementController.StartScene(*scene, *_groupManager);
    if (IsVR() && !_groupManager->GroupPanels().empty())
        AttachToCursor();
}

void PlayerSceneController::ClearGroups()
{
    _elementMedia->StopAll();
    // A reference to the controller's own list, so the groups are copied out before Clear.
    // Appending lets two clears in one frame, of three and two groups, keep all five.
    const auto& ended = _elementController.Groups();
    _endedGroups.insert(_endedGroups.end(), ended.begin(), ended.end());
    _elementController.Clear();
    _groupManager->ClearGroups();
    // One subscription serves the whole frame, however many times the groups are cleared in it.
    if (!_endedGroups.empty() && !_endedGroupsRelease)
        _endedGroupsRelease = Engine::Runtime::Current().OnEndOfFrame.Subscribe([this] { ReleaseGroups(); });
}

void PlayerSceneController::ReleaseGroups()
{
    // Given up after a single use, so that the next ClearGroups finds it empty and subscribes
    // again.
    _endedGroupsRelease.Reset();
    _endedGroups.clear();
}

void PlayerSceneController::AttachToCursor()
{
    // With another haptic service the cast gives null: the panels are still attached to the
    // cursor, but hovering stays without a pulse.
    const auto haptics = std::dynamic_pointer_cast<XR::XRHapticService>(_setup.Haptics);
    for (const auto& panel : _groupManager->GroupPanels()) {
        XR::VRCursor::Attach(panel.Document->Root());
        if (haptics)
            for (const auto& element : panel.Renderer->Root()->FindAll(InteractiveElements))
                element->On<PointerEnterEvent>([haptics] { haptics->PlayHover(); });
    }
}

void PlayerSceneController::CloseMediaPanel()
{
    // The slide commands use `_mediaPanel` without a check, so they are removed before it is
    // reset.
    if (_voice)
        _voice->ClearContextCommands("media");
    _mediaPanel.reset();
    // Leaves the stored id empty, so the same trigger is not reset again when the next panel
    // opens.
    _elementController.ResetElementActivation(std::exchange(_mediaPanelTriggerId, {}));
    if (_testTools)
        _testTools->OnMediaPanel(false);
    SetPaused(false);
    OnMediaPanelHidden.Raise();
}

void PlayerSceneController::SetPaused(bool paused)
{
    paused ? _elementController.Pause() : _elementController.Resume();
    _stage->SetPaused(paused);
    _elementMedia->SetAutoplayPaused(paused);
    // Dimming is for headsets. It reaches only the panels that exist now, which is why
    // ShowSceneAsync pauses again after it has built new ones.
    if (!IsVR())
        return;
    _stage->SetWorldDim(paused);
    for (const auto& panel : _groupManager->GroupPanels())
        panel.Renderer->SetDimmed(paused);
}

void PlayerSceneController::EndRun(const PlaybackResult& result)
{
    Log::Info(Logs::PlayerScene, "Scenario ended — completed={}, points={}, stars={}", BoolText(result.Completed),
              result.TotalPoints, result.Stars);
    // StartPlayback does not turn the subtitles on again, so a restart leaves that to the caller.
    SetSubtitlesEnabled(false);
    // Closing the panel resumes the run, so it has to come before the stage is told of the end.
    if (_mediaPanel)
        CloseMediaPanel();
    _stage->EndRun();
    if (_testTools)
        _testTools->OnRunEnded();
    // The groups themselves live on until the frame's end, as the click that ended the run may
    // come from one of them.
    ClearGroups();
    OnScenarioEnded.Raise(result);
}

} // namespace ViviruZI::Player
