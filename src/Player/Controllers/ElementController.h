#pragma once

#include "Core/Event.h"
#include "Player/Controllers/ActiveGroup.h"

namespace ViviruZI::Player {

class PlayerElementsGroupManager;

/// The clock of a scene's elements. It fades groups in, runs timers down, fires transitions and turns clicks into
/// activations, without knowing what an activation means. Any handler may clear or pause it.
class ElementController {
public:
    static constexpr float FadeDuration = 0.3f;

    Event<const PlaybackElement&> OnElementActivated;
    /// With the remaining and the total seconds.
    Event<const PlaybackElement&, float, float> OnTimerTick;
    Event<> OnTimerHidden;
    Event<const PlaybackElement&> OnAudioAutoplay;
    Event<const PlaybackElement&> OnAudioToggle;

    /// Without a renderer the group is timed all the same.
    void AddGroup(std::shared_ptr<const PlaybackGroup> group, std::shared_ptr<GroupRenderer> renderer);
    /// With hints, hotspots cannot be seen until that many seconds have passed.
    void SetSceneHints(bool hotspotHintEnabled, int hotspotHintAfter);
    /// Times the panels of a scene, once they are built, from the `Clear` that ended the scene before: an end of its
    /// video that came since counts. It runs when there are any, and lifts `LockActivations`.
    void StartScene(const PlaybackScene& scene, const PlayerElementsGroupManager& panels);
    void Clear();

    void Play() { _playing = true; }
    void Pause() { _playing = false; }
    void Resume() { _playing = true; }
    bool IsPaused() const { return !_playing; }
    void Tick(float deltaTime);

    /// Nothing fires until the next `Clear`, and what comes due meanwhile is spent.
    void LockActivations() { _activationLatched = true; }
    void NotifyVideoEnded() { _videoEnded = true; }

    /// What a click does.
    void ActivateElement(const PlaybackElement& element);
    void ActivateElementByVoice(const PlaybackElement& element);
    bool ActivatingByVoice() const { return _activatingByVoice; }
    /// Lets an element that has fired fire again.
    void ResetElementActivation(const std::string& elementId);
    void RaiseActivated(const PlaybackElement& element);

    ElementState* FindElementState(const std::string& elementId) const;
    const std::vector<std::shared_ptr<ActiveGroup>>& Groups() const { return _activeGroups; }
    float SceneTime() const { return _sceneTime; }
    void SetTime(float seconds) { _sceneTime = seconds; }
    bool ShouldShowHotspotHints() const;
    /// Shows the scene as it is at the present time, and fires nothing.
    void UpdateAllVisuals();

private:
    void TickGroup(ActiveGroup& group, float deltaTime);
    void UpdateFade(ActiveGroup& group) const;
    void UpdateElementVisibility(const ActiveGroup& group, ElementState& state) const;
    void StepElement(ElementState& state);
    void StepTimer(ElementState& state);
    void TryAutoOpen(ActiveGroup& group);
    bool Holds(const ActiveGroup& group) const;

    std::vector<std::shared_ptr<ActiveGroup>> _activeGroups;
    float _sceneTime = 0;
    bool _playing = false;
    bool _hotspotHintEnabled = false;
    int _hotspotHintAfter = 0;
    bool _videoEnded = false;
    bool _activationLatched = false;
    bool _activatingByVoice = false;
};

} // namespace ViviruZI::Player
