/*
 * Runs a scenario from the opening of its screen to the score card. Showing the screen loads the
 * scene and starts a run with its recording and controls. The end of the scenario sends the events
 * off, stores the stars and brings up the card, whose buttons either start another run on the same
 * scene or leave the screen. The scene therefore outlives a run, while the controls and the card
 * are made anew for each. Hiding undoes what showing and loading set up, and has to follow the
 * order written there.
 */
#include "Application/Presentation/Screens/Player/PlayerPresenter.h"

#include "Application/ErrorReporting/CrashReportingConfig.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Screens/Player/PlayerControls.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Application/Presentation/Transitions/Curtain.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Data/Content/ScenarioKey.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Share.h"
#include "Localization/L.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IEventService.h"
#include "Platform/Services/IRemoteSessionCoordinator.h"
#include "Player/Camera/PlayerCameraController.h"
#include "Player/Controllers/Scoring.h"
#include "Player/Overlays/Score/ScorePanel2D.h"
#include "Player/Overlays/Score/ScorePanelVR.h"
#include "Player/PlayerSceneController.h"
#include "Player/Voice/PlayerVoiceController.h"
#include "Utils/DeviceDetect.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::Application {
namespace {

using Utils::DeviceDetect::IsVR;

constexpr float ScoreFadeSeconds = 0.5f;
constexpr auto PauseBeforeScore = 300ms;
constexpr const char* ScoreContext = "score";

} // namespace

// The key is read from `_launch` and not from the moved-from parameter, so `_launch` has to stay
// declared before `_scenarioKey`. The scenario must not be null.
PlayerPresenter::PlayerPresenter(PresenterDependencies deps, PlayerLaunchParams launch)
    : ScreenPresenter(std::move(deps)),
      _launch(std::move(launch)),
      _scenarioKey(ScenarioKey(_launch.Scenario->DraftId, _launch.Scenario->Testing).Value),
      _recording(_deps.Platform->Remote())
{
}

// Defined here because the header only forward-declares the types that the unique pointers delete.
PlayerPresenter::~PlayerPresenter() = default;

void PlayerPresenter::OnViewRecentred()
{
    if (_scene)
        _scene->OnViewRecentred();
    if (auto* card = Player::ScorePanelVR::Current())
        card->OnViewRecentred();
}

Task<> PlayerPresenter::AbortForRemoteTakeoverAsync()
{
    // Controls exist only while a run is on. With the card already up there is nothing to abort,
    // and a raised flag would wrongly swallow the card of the next run. It is raised before the
    // abort so that OnScenarioEnded finds it.
    if (_controls) {
        _suppressScorePanel = true;
        _scene->Abort();
    }
    return _recording.StopAsync();
}

void PlayerPresenter::OnShow()
{
    const auto& scenario = *_launch.Scenario;
    _placeholder = _showing->Container->Add().WithStyle("display: none");
    Log::Info(Logs::Player, "Playing scenario: {} (draftId={}, scenes={})", scenario.Name, scenario.DraftId,
              scenario.Scenes.size());
    // Set before loading, so that a scene that fails to load is already reported under its
    // scenario.
    SetCrashReportTags(true);
    try {
        LoadScene();
        StartRun();
    } catch (const std::exception& error) {
        Log::Error(Logs::PlayerPresenter, "The player could not be started: {}", error.what());
        return PopWhenIdle(_deps);
    }
    if (IsSessionOfType(*_deps.Platform, SessionType::Lms))
        _deps.Platform->Auth()->UpdateSessionAsync(SessionEvent::Start).Forget();
}

void PlayerPresenter::OnHide()
{
    SetCrashReportTags(false);
    Engine::AudioMixer::Instance().SetListenerVolume(1);
    _recording.StopAsync().Forget();
    // These handlers capture `this` and go before the cleanup, which then can no longer start a
    // score card on a screen being hidden.
    _sceneSubscriptions.Clear();
    _scoreButtons.Clear();
    _scorePanel.reset();
    _controls.reset();
    // Reads `_scene`, so it has to come before the scene is let go.
    StopVoiceControl();
    if (const auto scene = std::exchange(_scene, nullptr))
        scene->Cleanup();
    // A look controller exists only if LoadScene saved the camera's rotation, so a headset's
    // camera is left alone.
    if (const auto look = std::exchange(_look, nullptr)) {
        look->Destroy();
        if (auto* camera = Engine::Camera::Main()) {
            camera->GetNode().SetRotation(_savedCameraRotation);
            camera->SetFieldOfView(look->BaseFieldOfView());
        }
    }
}

void PlayerPresenter::LoadScene()
{
    if (!IsVR()) {
        auto& camera = Engine::Camera::Main()->GetNode();
        // Saved before the controller is added, because the controller may turn the camera and
        // OnHide puts this rotation back.
        _savedCameraRotation = camera.Rotation();
        _look = Engine::Share(camera.Add<Player::PlayerCameraController>());
    }
    _scene = Engine::Share(Player::PlayerSceneController::Load(
        {_launch.Scenario, _launch.Config, _look.get(), _deps.Haptics, _deps.Audio}));
    _sceneSubscriptions += _scene->OnScenarioEnded.Subscribe([this](const auto& result) { OnScenarioEnded(result); });
    _sceneSubscriptions += _scene->GetPlayerController().OnEventRecorded.Subscribe(
        [this](const EventInputData& event) { _deps.Platform->Events()->NotifyEventRecorded(event); });
    StartVoiceControl();
}

void PlayerPresenter::StartVoiceControl()
{
    auto* voice = _scene->Voice();
    auto* rig = XR::XRRig::Current();
    if (!voice || !rig)
        return;
    rig->SetVoiceControl(true);
    // The rig is looked up at each call and not captured, so a rig that has gone in the meantime
    // is skipped.
    voice->SetGazeFallbackHandler([](bool on) {
        Log::Info(Logs::Voice, "gaze selection {}", on ? "takes over" : "steps back");
        if (auto* current = XR::XRRig::Current())
            current->SetGazeOverride(on);
    });
}

void PlayerPresenter::StopVoiceControl()
{
    if (!_scene || !_scene->Voice())
        return;
    if (auto* rig = XR::XRRig::Current()) {
        rig->SetGazeOverride(false);
        rig->SetVoiceControl(false);
    }
}

void PlayerPresenter::StartRun(bool again)
{
    if (again)
        _scene->RestartPlayback();
    else
        _scene->StartPlayback();
    // Started anew for each run; PlayAgainAsync waits for the previous recording to stop before it
    // comes here.
    _recording.Start(_launch.Scenario->DraftId);
    _controls = std::make_unique<PlayerControls>(_deps, _launch.Scenario, _scene, _look);
}

void PlayerPresenter::OnScenarioEnded(const PlaybackResult& result)
{
    Log::Info(Logs::Player, "Scenario ended: completed={}, stars={}, events={}", BoolText(result.Completed),
              result.Stars, result.Events.size());
    // Comes before the recording is told to stop, because the events are stamped with the
    // recording that is current now.
    SubmitResult(result);
    // A negative count is no score: -1 is skipped, while 0 is stored.
    if (result.Stars >= 0)
        LocalHighscoreHandler::SetHighScore(_scenarioKey, result.Stars);
    _controls.reset();
    // Reading the flag also lowers it, so that one abort costs one card. The aborting caller stops
    // the recording itself.
    if (std::exchange(_suppressScorePanel, false))
        return;
    _recording.StopAfterScore();
    ShowScorePanelAsync(result).Forget();
}

void PlayerPresenter::SubmitResult(const PlaybackResult& result)
{
    auto events = result.Events;
    for (auto& event : events)
        event.RecordingId = _deps.Platform->Remote()->CurrentRecordingId();
    _deps.Platform->Events()->SubmitOrQueueEventsAsync(std::move(events)).Forget();
}

// Takes the result by value, because the coroutine is still running after the caller's reference
// has gone.
Task<> PlayerPresenter::ShowScorePanelAsync(PlaybackResult result)
{
    const auto showing = _showing;
    auto curtain = CreateCurtain();
    co_await showing->Await(curtain->CloseAsync(ScoreFadeSeconds, showing->Token()));
    _scene->FadeOutMedia();
    co_await showing->Await(Delay(PauseBeforeScore));

    if (IsVR())
        _scorePanel = std::make_unique<Player::ScorePanelVR>(DescribeScore(result), _deps.Haptics, _deps.Audio);
    else
        _scorePanel = std::make_unique<Player::ScorePanel2D>(DescribeScore(result));
    // Kept invisible until the fade at the end, so that neither the opening curtain nor the frame
    // of layout shows a half-ready card.
    _scorePanel->SetOpacity(0);
    // A headset sees the curtain open again; on a flat screen it is simply dropped.
    if (IsVR())
        co_await showing->Await(curtain->OpenAsync(ScoreFadeSeconds, showing->Token()));
    curtain.reset();
    co_await showing->Await(NextFrame());

    _scoreButtons += _scorePanel->OnPlayAgain.Subscribe([this] { PlayAgainAsync().Forget(); });
    _scoreButtons += _deps.Platform->Events()->UnsavedAttemptsChanged.Subscribe([this](bool hasUnsaved) {
        if (_scorePanel)
            _scorePanel->SetNotice(hasUnsaved ? L::Score_Message_ResultNotSaved() : "");
    });
    _scoreButtons += _scorePanel->OnClose.Subscribe([this] { CloseAsync().Forget(); });
    if (auto* voice = IsVR() ? _scene->Voice() : nullptr) {
        voice->SetContextCommands(ScoreContext, {{L::Score_Command_PlayAgain(), [this] { PlayAgainAsync().Forget(); }},
                                                 {L::Score_Command_Close(), [this] { CloseAsync().Forget(); }}});
    }
    co_await _scorePanel->FadeInAsync(IsVR() ? 0.3f : 0.2f);
}

Player::ScorePanelData PlayerPresenter::DescribeScore(const PlaybackResult& result) const
{
    const bool hasHighscore = Player::AwardsStars(*_launch.Scenario);
    // The run's own stars were stored before the card is described, so the highscore can already
    // include them. A scenario that awards no stars shows 0.
    return {.Stars = result.Stars,
            .Description = result.EndingDescription,
            .ScenarioName = _launch.Scenario->Name,
            .Highscore = hasHighscore ? GetHighscoreForDisplay(_deps, _scenarioKey, _launch.ServerHighscore) : 0,
            .Completed = result.Completed,
            .TitleYourScore = L::Score_Title_LeftPanel(),
            .TitleScenario = L::Score_Title_ScenarioSection(),
            .TitleHighscore = L::Score_Title_HighscoreSection(),
            .ButtonPlayAgain = L::Score_Button_PlayAgain(),
            .ButtonClose = L::Score_Button_Close(),
            .MessageStopPlaying = L::Score_Message_StopPlaying(),
            .MessageCompleted = result.EndingDescription,
            .Notice = _deps.Platform->Events()->HasUnsavedAttempts() ? L::Score_Message_ResultNotSaved() : "",
            .OnStarPulse = [haptics = _deps.Haptics] { haptics->PlayLight(); }};
}

Task<> PlayerPresenter::PlayAgainAsync()
{
    // Voice commands and buttons are taken away before the first wait, so that a second press or a
    // spoken command cannot start another run meanwhile.
    ClearScoreCommands();
    _scoreButtons.Clear();
    co_await _showing->Await(_recording.StopAsync());
    _scorePanel.reset();
    StartRun(true);
}

Task<> PlayerPresenter::CloseAsync()
{
    ClearScoreCommands();
    _scoreButtons.Clear();
    co_await _showing->Await(_recording.StopAsync());
    PopWhenIdle(_deps);
}

void PlayerPresenter::ClearScoreCommands()
{
    if (auto* voice = _scene ? _scene->Voice() : nullptr)
        voice->ClearContextCommands(ScoreContext);
}

void PlayerPresenter::SetCrashReportTags(bool isPlaying) const
{
    // When play ends, an empty optional goes out for the same keys, so both directions share one
    // list.
    const auto set = [isPlaying](const char* key, const std::string& value) {
        CrashReportingConfig::SetGlobalTag(key, isPlaying ? std::optional(value) : std::nullopt);
    };
    set("scenario.id", _launch.Scenario->Id);
    set("scenario.draft_id", _launch.Scenario->DraftId);
    set("client.id", _launch.Config.ClientId);
    set("buying_client.id", _launch.Config.BuyingClientId);
}

} // namespace ViviruZI::Application
