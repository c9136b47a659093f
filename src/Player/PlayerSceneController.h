#pragma once

#include "Core/Async/Task.h"
#include "Data/Services/IAudioFeedbackService.h"
#include "Data/Services/IHapticService.h"
#include "Engine/Math/Color.h"
#include "Engine/Scene/Node.h"
#include "Player/Controllers/ElementController.h"
#include "Player/Controllers/PlayerController.h"

namespace ViviruZI::Player {

class Captions;
class ElementMedia;
class PlayerCameraController;
class PlayerElementsGroupManager;
class PlayerVoiceController;
class SceneStage;
class VoiceIndicatorVR;
namespace MediaPanel {
class SlideCarousel;
}
namespace TestMode {
class TestTools;
}

/// The host of a run. It joins the state machine, the timeline, the stage and the widgets, and is all that the player
/// screen talks to. Its node is the sphere's centre.
class PlayerSceneController : public Engine::Component {
public:
    static constexpr float SphereRadius = 5;

    struct Setup {
        std::shared_ptr<const PlaybackScenario> Scenario;
        PlaybackConfig Config;
        /// Turns the view of a phone or a tablet. Without it the run is a headset's.
        Engine::Handle<PlayerCameraController> CameraController;
        /// May be null.
        std::shared_ptr<IHapticService> Haptics;
        /// May be null.
        std::shared_ptr<IAudioFeedbackService> Audio;
    };

    Event<const PlaybackResult&> OnScenarioEnded;
    Event<> OnMediaPanelOpened;
    Event<> OnMediaPanelHidden;
    Event<bool> OnSceneStereoStateChanged;
    /// True on entering a flat scene.
    Event<bool> OnSceneProjectionChanged;

    /// Builds the player's scene, at the height of the viewer's eyes.
    static PlayerSceneController& Load(Setup setup);

    explicit PlayerSceneController(Setup setup);
    ~PlayerSceneController() override;

    PlayerController& GetPlayerController() { return _playerController; }
    /// Null unless the run is a headset's with voice control on.
    PlayerVoiceController* Voice() const { return _voice.get(); }
    /// The tests follow the elements' timeline through it.
    ElementController& GetElementController() { return _elementController; }
    bool CurrentSceneIsStereo() const;
    bool CurrentSceneIsFlat() const;
    /// Only in a run of a scenario flagged for testing. The tests reach test mode through it.
    TestMode::TestTools* TestTools() const { return _testTools.get(); }

    void StartPlayback();
    void RestartPlayback() { StartPlayback(); }
    void ReplayCurrentScene() { _playerController.ReplayCurrentScene(); }
    void Abort() { _playerController.Abort(); }
    void FadeOutMedia();
    /// Takes the whole scene away. Nothing may be called afterwards.
    void Cleanup();

    /// Pauses the run until the user closes it. Does nothing without slides.
    void OpenMediaPanel(const std::vector<PlaybackSlide>& slides, const std::string& triggerElementId = {});

    void SetVolume(float volume);
    void SetSubtitlesEnabled(bool enabled);
    void SetStereoEnabled(bool enabled);
    void SetScreenCurved(bool curved);
    void SetMenuOpen(bool open);
    void OnViewRecentred();

private:
    void Awake() override;
    void Update() override;
    void OnDestroy() override { Cleanup(); }

    bool IsVR() const { return _isVR; }
    void Connect();
    void LoadScene(const PlaybackScene& scene);
    Task<> ShowSceneAsync(std::shared_ptr<const PlaybackScene> scene, CancellationToken showing);
    void ShowGroups(const std::shared_ptr<const PlaybackScene>& scene);
    void ClearGroups();
    void ReleaseGroups();
    void AttachToCursor();
    void CloseMediaPanel();
    void StartVoice();
    void SetPaused(bool paused);
    void CreateTestTools();
    /// Ends the run's parts, those that hold the controllers before the controllers.
    void EndParts();
    void EndRun(const PlaybackResult& result);

    Setup _setup;
    bool _isVR;
    Engine::Color _primaryColor;
    PlayerController _playerController;
    ElementController _elementController;
    std::shared_ptr<SceneStage> _stage;
    std::unique_ptr<ElementMedia> _elementMedia;
    std::unique_ptr<PlayerElementsGroupManager> _groupManager;
    std::unique_ptr<Captions> _captions;
    std::unique_ptr<MediaPanel::SlideCarousel> _mediaPanel;
    std::unique_ptr<VoiceIndicatorVR> _voiceIndicator;
    std::unique_ptr<PlayerVoiceController> _voice;
    std::string _mediaPanelTriggerId;
    Subscriptions _mediaPanelSubscriptions;
    std::unique_ptr<TestMode::TestTools> _testTools;
    /// The scene being loaded: a further scene, the run's end or `Cleanup` gives it up.
    CancellationTokenSource _showing;
    /// The groups of the scene that has just ended, kept until the frame's end: the click that ended it is still
    /// running in one of their renderers.
    std::vector<std::shared_ptr<const ActiveGroup>> _endedGroups;
    Subscription _endedGroupsRelease;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Player
