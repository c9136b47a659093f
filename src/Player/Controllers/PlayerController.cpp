/*
 * Turns activated elements into points, recorded events and the next step of a run, and reports it
 * all through events. A run begins in StartScenario, moves through GoToScene and closes in
 * EndScenario, which hands out the collected events with the rating. HandleElementActivated and
 * Abort do nothing unless a run is going. RecordEvent needs a scenario, which StartScenario sets
 * before anything else.
 */
#include "Player/Controllers/PlayerController.h"

#include "Core/Crypto/SecureRandom.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Core/Time/Clock.h"
#include "Player/Controllers/Scoring.h"
#include "Player/LogCategories.h"

#include <algorithm>
#include <limits>
#include <random>

namespace ViviruZI::Player {
namespace {

// The sum is formed in 64 bits, where two ints cannot overflow, and then clamped: 2147483640 + 10
// gives 2147483647.
int SaturatingSum(int a, int b)
{
    using Limits = std::numeric_limits<int>;
    return static_cast<int>(std::clamp<std::int64_t>(std::int64_t{a} + b, Limits::min(), Limits::max()));
}

} // namespace

void PlayerController::StartScenario(std::shared_ptr<const PlaybackScenario> scenario, PlaybackConfig config)
{
    _scenario = std::move(scenario);
    _config = std::move(config);
    _currentScene = nullptr;
    _visitedSceneIds.clear();
    _events.clear();
    _totalPoints = 0;
    _startedAt = DateTime::UtcNow();
    _isRunning = true;
    // Recorded while the current scene is still null, so the start event has an empty scene id.
    // The running flag is already set, since a handler of the scene load below may activate an
    // element at once.
    RecordEvent(EventKind::Start);
    GoToScene(_scenario->StartSceneId);
}

void PlayerController::GoToScene(const std::string& sceneId)
{
    if (!_scenario)
        return;
    const auto found = _scenario->Scenes.find(sceneId);
    if (found == _scenario->Scenes.end())
        return Log::Warning(Logs::PlayerController, "Scene '{}' not found in scenario", sceneId);

    // Points at the scene inside the scenario's map but shares ownership of the whole scenario, so
    // the scene stays valid for as long as this pointer is held.
    _currentScene = std::shared_ptr<const PlaybackScene>(_scenario, &found->second);
    _visitedSceneIds.insert(sceneId);
    Log::Info(Logs::PlayerController, "→ Scene '{}' (#{}), visited {} scenes, {} pts", _currentScene->Name,
              _currentScene->Number, ScenesVisited(), _totalPoints);
    OnRequestSceneLoad.Raise(*_currentScene);
}

void PlayerController::HandleElementActivated(const PlaybackElement& element, bool selectedWithVoice)
{
    if (!_isRunning)
        return;
    if (element.Points != 0) {
        _totalPoints = SaturatingSum(_totalPoints, element.Points);
        OnPointsChanged.Raise(_totalPoints);
    }
    // Listeners and the record come before the action, because a jump replaces the current scene:
    // the event must carry the scene the choice was made in, and must stand before an Ending
    // event.
    OnElementActivated.Raise(element, _currentScene.get());
    RecordEvent(EventKindFor(element), element.Id, selectedWithVoice);

    switch (element.Action.Type) {
    case ElementActionType::GoToScene: return GoToScene(element.Action.TargetSceneId);
    case ElementActionType::GoToEnding: return EndScenario(true);
    case ElementActionType::RandomScene: return GoToRandomScene(element.Action.RandomSceneIds);
    case ElementActionType::OpenMediaPanel: return OpenMediaPanelOf(element);
    case ElementActionType::None: return;
    }
}

void PlayerController::ReplayCurrentScene()
{
    if (_isRunning && _currentScene)
        OnRequestSceneLoad.Raise(*_currentScene);
}

void PlayerController::Abort()
{
    if (_isRunning)
        EndScenario(false);
}

EventKind PlayerController::EventKindFor(const PlaybackElement& element)
{
    if (element.Type == PlayerElementType::Timer)
        return EventKind::Timer;
    const auto action = element.Action.Type;
    // The range test depends on the order in which ElementActionType declares its values: one
    // inserted between GoToScene and RandomScene would count as leaving the scene.
    const bool leavesScene = action >= ElementActionType::GoToScene && action <= ElementActionType::RandomScene;
    return leavesScene ? EventKind::Choice : EventKind::Click;
}

void PlayerController::GoToRandomScene(const std::vector<std::string>& sceneIds)
{
    if (sceneIds.empty()) {
        Log::Warning(Logs::PlayerController, "RandomScene with no candidates — ending scenario");
        return EndScenario(true);
    }
    // Both bounds are inclusive, so three candidates draw an index from 0 to 2. The current scene
    // may be drawn again if it is listed.
    std::random_device entropy;
    GoToScene(sceneIds[std::uniform_int_distribution<std::size_t>(0, sceneIds.size() - 1)(entropy)]);
}

void PlayerController::OpenMediaPanelOf(const PlaybackElement& element)
{
    if (const auto* slides = FindSlidesForElement(element); slides && !slides->empty())
        OnOpenMediaPanel.Raise(*slides, element.Id);
    else
        Log::Warning(Logs::PlayerController, "OpenMediaPanel — no slides found for element {}", element.Id);
}

const std::vector<PlaybackSlide>* PlayerController::FindSlidesForElement(const PlaybackElement& element) const
{
    if (!_currentScene)
        return nullptr;
    // The first group that holds the element's id supplies the slides. The result points into the
    // current scene and is not a copy.
    for (const auto& group : _currentScene->Groups)
        if (std::ranges::count(group.Elements, element.Id, &PlaybackElement::Id) > 0)
            return &group.Slides;
    return nullptr;
}

void PlayerController::EndScenario(bool completed)
{
    // Cleared before anything is raised, so a handler that calls Abort from here finds the run
    // over and no second result follows.
    _isRunning = false;
    RecordEvent(completed ? EventKind::Ending : EventKind::Abort);
    const auto rating = RatePoints(*_scenario, _totalPoints);
    Log::Info(Logs::PlayerController, "Scenario ended — completed={}, points={}, stars={}, events={}",
              BoolText(completed), _totalPoints, rating.Stars, _events.size());
    OnScenarioEnded.Raise({.Completed = completed,
                           .TotalPoints = _totalPoints,
                           .Stars = rating.Stars,
                           .EndingDescription = rating.Description,
                           .Events = _events,
                           .ScenarioId = _scenario->Id,
                           .ScenarioDraftId = _scenario->DraftId});
}

void PlayerController::RecordEvent(EventKind kind, const std::string& elementId, bool selectedWithVoice)
{
    const EventInputData event{.Uuid = NewGuid(),
                               .ScenarioId = _scenario->Id,
                               .StartedAt = _startedAt,
                               .RecordedAt = DateTime::UtcNow(),
                               .Kind = kind,
                               .SceneId = _currentScene ? _currentScene->Id : "",
                               .AnswerId = elementId,
                               .Mode = _config.Mode,
                               .Quality = _config.Quality,
                               .Control = _config.Control,
                               .IsVoiceEnabled = _config.VoiceControlActive,
                               .IsSelectedWithVoice = selectedWithVoice,
                               .UserId = _config.UserId};
    // Stored before it is raised, so a subscriber that throws does not cost the result this event.
    // Subscribers get the local copy, which stays valid even if one of them causes another event
    // and the vector grows.
    _events.push_back(event);
    try {
        OnEventRecorded.Raise(event);
    } catch (const std::exception& error) {
        Log::Error(Logs::Player, "OnEventRecorded subscriber threw: {}", error.what());
    }
}

} // namespace ViviruZI::Player
