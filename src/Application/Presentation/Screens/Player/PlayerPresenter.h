#pragma once

#include "Application/Presentation/Screens/Common/ScreenPresenter.h"
#include "Application/Presentation/Screens/Player/ClassroomRecording.h"
#include "Application/Presentation/Screens/Player/PlayerLaunchParams.h"
#include "Data/Playback/PlaybackResult.h"
#include "Engine/Math/Rotations.h"

namespace ViviruZI::Player {
class PlayerCameraController;
class PlayerSceneController;
class ScorePanel;
struct ScorePanelData;
} // namespace ViviruZI::Player

namespace ViviruZI::Application {

class PlayerControls;

/// Hands a scenario to the player and takes each run's outcome back: the highscore, the result for the platform, and
/// the score card.
class PlayerPresenter : public ScreenPresenter {
public:
    PlayerPresenter(PresenterDependencies deps, PlayerLaunchParams launch);
    ~PlayerPresenter() override;

    Toolkit::Ref<> Root() const override { return _placeholder; }
    void OnViewRecentred() override;

    /// Ends a running run without a score card, because a trainer starts another.
    Task<> AbortForRemoteTakeoverAsync();

private:
    void OnShow() override;
    void OnHide() override;
    void DropPanel() override { _placeholder.Reset(); }

    void LoadScene();
    /// `again` on play again, which runs the scenario once more on the same scene.
    void StartRun(bool again = false);
    void OnScenarioEnded(const PlaybackResult& result);
    void SubmitResult(const PlaybackResult& result);
    Task<> ShowScorePanelAsync(PlaybackResult result);
    Player::ScorePanelData DescribeScore(const PlaybackResult& result) const;
    void StartVoiceControl();
    void StopVoiceControl();
    void ClearScoreCommands();
    Task<> PlayAgainAsync();
    Task<> CloseAsync();
    void SetCrashReportTags(bool isPlaying) const;

    const PlayerLaunchParams _launch;
    const std::string _scenarioKey;
    ClassroomRecording _recording;

    /// Stands for this screen in the menu, which is hidden meanwhile.
    Toolkit::Owned<> _placeholder;
    std::shared_ptr<Player::PlayerSceneController> _scene;
    /// Null on a headset.
    std::shared_ptr<Player::PlayerCameraController> _look;
    std::unique_ptr<PlayerControls> _controls;
    std::unique_ptr<Player::ScorePanel> _scorePanel;
    Subscriptions _sceneSubscriptions;
    /// Ended by the card's first press, so that a second does nothing.
    Subscriptions _scoreButtons;
    Engine::Quat _savedCameraRotation = Engine::NoRotation;
    bool _suppressScorePanel = false;
};

} // namespace ViviruZI::Application
