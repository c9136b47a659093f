#pragma once

#include "Core/Event.h"
#include "Data/Playback/PlaybackConfig.h"
#include "Data/Playback/PlaybackResult.h"
#include "Data/Playback/PlaybackScenario.h"

#include <memory>
#include <set>

namespace ViviruZI::Player {

/// The state machine of a run: it moves between scenes, adds up points and records what the trainee does. It shows
/// nothing itself.
class PlayerController {
public:
    Event<const PlaybackScene&> OnRequestSceneLoad;
    Event<const PlaybackResult&> OnScenarioEnded;
    Event<const EventInputData&> OnEventRecorded;
    Event<int> OnPointsChanged;
    /// The scene is null when the start scene does not exist.
    Event<const PlaybackElement&, const PlaybackScene*> OnElementActivated;
    /// With the id of the element that asked for it.
    Event<const std::vector<PlaybackSlide>&, const std::string&> OnOpenMediaPanel;

    const std::shared_ptr<const PlaybackScenario>& Scenario() const { return _scenario; }
    const PlaybackScene* CurrentScene() const { return _currentScene.get(); }
    int TotalPoints() const { return _totalPoints; }
    int ScenesVisited() const { return static_cast<int>(_visitedSceneIds.size()); }

    /// Also starts a run over.
    void StartScenario(std::shared_ptr<const PlaybackScenario> scenario, PlaybackConfig config);
    /// The run stays where it is when there is no such scene.
    void GoToScene(const std::string& sceneId);
    void HandleElementActivated(const PlaybackElement& element, bool selectedWithVoice = false);
    void ReplayCurrentScene();
    /// Does nothing once the run has ended, so that no run has two results.
    void Abort();

    static EventKind EventKindFor(const PlaybackElement& element);

private:
    void GoToRandomScene(const std::vector<std::string>& sceneIds);
    void OpenMediaPanelOf(const PlaybackElement& element);
    const std::vector<PlaybackSlide>* FindSlidesForElement(const PlaybackElement& element) const;
    void EndScenario(bool completed);
    void RecordEvent(EventKind kind, const std::string& elementId = {}, bool selectedWithVoice = false);

    std::shared_ptr<const PlaybackScenario> _scenario;
    PlaybackConfig _config;
    /// One of the scenario's, whose ownership it shares.
    std::shared_ptr<const PlaybackScene> _currentScene;
    std::set<std::string> _visitedSceneIds;
    std::vector<EventInputData> _events;
    int _totalPoints = 0;
    DateTime _startedAt;
    bool _isRunning = false;
};

} // namespace ViviruZI::Player
