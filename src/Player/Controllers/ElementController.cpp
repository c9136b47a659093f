/*
 * Runs the clock of a scene's interactive elements and decides when each can be seen, used and
 * fired. Each tick advances the scene time, then for each group updates the fade, the element
 * flags, timers and automatic actions, and finally any panel that opens by itself. Clicks and
 * voice go through one guarded activation, whereas timers and transitions raise theirs directly.
 * Handlers of these events may clear or replace the scene in the middle of a tick, so the loops
 * check after each step that their group is still held.
 */
#include "Player/Controllers/ElementController.h"

#include "Core/ScopeExit.h"
#include "Engine/Math/Scalars.h"
#include "Player/Rendering/PlayerElementsGroupManager.h"

#include <algorithm>

namespace ViviruZI::Player {

void ElementController::AddGroup(std::shared_ptr<const PlaybackGroup> group, std::shared_ptr<GroupRenderer> renderer)
{
    const auto active = std::make_shared<ActiveGroup>(ActiveGroup{.Data = group, .Renderer = std::move(renderer)});
    for (std::size_t i = 0; i < group->Elements.size(); ++i) {
        std::shared_ptr<IElementRenderer> view;
        // A group without a renderer is still added, so its timers and transitions run unseen.
        if (auto* shown = active->Renderer ? active->Renderer->ElementRenderer(i) : nullptr) {
            // This pointer refers to the element's view but shares ownership of the whole group
            // renderer, which therefore lives as long as any element state does. The element data
            // below is tied to its group in the same way.
            view = std::shared_ptr<IElementRenderer>(active->Renderer, shown);
            // The callback captures this controller, which must therefore outlive any call the
            // view makes to it.
            view->SetActivationCallback([this](const PlaybackElement& element) { ActivateElement(element); });
        }
        active->ElementStates.push_back(
            {.Data = std::shared_ptr<const PlaybackElement>(group, &group->Elements[i]), .Renderer = std::move(view)});
    }
    _activeGroups.push_back(active);
}

void ElementController::SetSceneHints(bool hotspotHintEnabled, int hotspotHintAfter)
{
    _hotspotHintEnabled = hotspotHintEnabled;
    _hotspotHintAfter = hotspotHintAfter;
}

void ElementController::StartScene(const PlaybackScene& scene, const PlayerElementsGroupManager& panels)
{
    // Nothing is cleared here: the end of a video may have come with its picture, before the panels.
    SetSceneHints(scene.HotspotHintEnabled, scene.HotspotHintAfter);
    // Groups are appended to those already held and the scene time runs on, so a change of scene
    // needs Clear first.
    for (const auto& panel : panels.GroupPanels())
        AddGroup(panel.Renderer->SharedGroup(), panel.Renderer);
    _activationLatched = false;
    if (!_activeGroups.empty())
        Play();
}

void ElementController::Clear()
{
    _activeGroups.clear();
    _sceneTime = 0;
    _playing = _videoEnded = _activationLatched = false;
    // Raised even when no timer was showing, and last, so that a handler finds the state already
    // reset.
    OnTimerHidden.Raise();
}

void ElementController::Tick(float deltaTime)
{
    if (!_playing)
        return;
    _sceneTime += deltaTime;
    // Goes by index because a handler may change the vector during the loop, which would
    // invalidate iterators.
    for (std::size_t i = 0; i < _activeGroups.size(); ++i) {
        // A copy, because an activation may replace the scene under our feet.
        const auto group = _activeGroups[i];
        TickGroup(*group, deltaTime);
        if (!_playing || !Holds(*group))
            return;
    }
}

void ElementController::ActivateElement(const PlaybackElement& element)
{
    auto* state = FindElementState(element.Id);
    // An element is interactable only once its group has faded in completely, so early clicks are
    // dropped, as are those made while the latch is set.
    if (!state || !state->IsInteractable || _activationLatched)
        return;
    // Audio can be toggled again and again; other elements fire once until they are reset. The
    // mark is set before the event, so a handler that activates the same element again does not
    // repeat it.
    if (element.Type == PlayerElementType::Audio)
        OnAudioToggle.Raise(element);
    else if (!std::exchange(state->HasBeenActivated, true))
        OnElementActivated.Raise(element);
}

void ElementController::ActivateElementByVoice(const PlaybackElement& element)
{
    _activatingByVoice = true;
    // Clears the flag however the activation ends, so that a later click is not taken for speech.
    const ScopeExit done([this] { _activatingByVoice = false; });
    ActivateElement(element);
}

// Allows an element to fire again. Its local time is kept, so a timer that has already run out can
// fire on its next tick.
void ElementController::ResetElementActivation(const std::string& elementId)
{
    if (auto* state = FindElementState(elementId))
        state->HasBeenActivated = false;
}

// While the latch is set the event is dropped, not postponed, because the callers have already
// marked the element as activated.
void ElementController::RaiseActivated(const PlaybackElement& element)
{
    if (!_activationLatched)
        OnElementActivated.Raise(element);
}

// The pointer leads into a group's own state and is good only while that group is alive. Where ids
// repeat, the first match wins.
ElementState* ElementController::FindElementState(const std::string& elementId) const
{
    for (const auto& group : _activeGroups)
        for (auto& state : group->ElementStates)
            if (state.Data->Id == elementId)
                return &state;
    return nullptr;
}

bool ElementController::ShouldShowHotspotHints() const
{
    return _hotspotHintEnabled && _sceneTime >= static_cast<float>(_hotspotHintAfter);
}

void ElementController::UpdateAllVisuals()
{
    for (const auto& group : _activeGroups) {
        // UpdateFade only ever turns this flag on, so it is cleared here to let a group disappear
        // when the scene time has moved back.
        group->State.IsVisible = false;
        UpdateFade(*group);
        for (auto& state : group->ElementStates)
            UpdateElementVisibility(*group, state);
    }
}

void ElementController::TickGroup(ActiveGroup& group, float deltaTime)
{
    UpdateFade(group);
    if (!group.State.IsVisible)
        return;
    for (auto& state : group.ElementStates) {
        UpdateElementVisibility(group, state);
        if (!state.IsActive)
            continue;
        state.LocalTime += deltaTime;
        StepElement(state);
        // The step may have raised an event whose handler removed this group. The copy held by
        // Tick keeps its memory valid, but the remaining elements must not act.
        if (!Holds(group))
            return;
        if (state.Renderer)
            state.Renderer->UpdateState(state.IsVisible, state.IsInteractable);
    }
    TryAutoOpen(group);
}

void ElementController::UpdateFade(ActiveGroup& group) const
{
    const float sinceFadeIn = _sceneTime - group.Data->FadeInTime;
    // With a fade-in time of 5, the group counts as visible at 5 seconds with an opacity of 0, and
    // is opaque at 5 plus FadeDuration.
    group.State.IsVisible |= sinceFadeIn >= 0;
    group.State.FadeProgress = Engine::Clamp01(sinceFadeIn / FadeDuration);
    if (group.Renderer)
        group.Renderer->SetOpacity(group.State.FadeProgress);
}

void ElementController::UpdateElementVisibility(const ActiveGroup& group, ElementState& state) const
{
    // A hotspot that waits for its hint is hidden but can still be used: with a fade-in at 2 and a
    // hint after 10, it is active from 2 and drawn from 10.
    const bool waitsForHint =
        state.Data->Type == PlayerElementType::Hotspot && _hotspotHintEnabled && !ShouldShowHotspotHints();
    state.IsActive = _sceneTime >= group.Data->FadeInTime;
    state.IsInteractable = state.IsActive && group.State.FadeProgress >= 1;
    state.IsVisible = state.IsActive && !waitsForHint;
}

void ElementController::StepElement(ElementState& state)
{
    const auto& element = *state.Data;
    if (state.HasBeenActivated)
        return;
    if (element.Type == PlayerElementType::Timer && element.Timer) {
        StepTimer(state);
    } else if (element.Type == PlayerElementType::Transition && _videoEnded) {
        state.HasBeenActivated = true;
        RaiseActivated(element);
    } else if (element.Type == PlayerElementType::Audio && element.Audio &&
               element.Audio->Interaction == AudioInteraction::Autoplay) {
        state.HasBeenActivated = true;
        OnAudioAutoplay.Raise(element);
    }
}

void ElementController::StepTimer(ElementState& state)
{
    const auto& element = *state.Data;
    const auto duration = static_cast<float>(element.Timer->DurationSeconds);
    const bool isShown = element.Label && element.Label->Show;
    // The remaining time stops at zero: with a duration of 10 and a local time of 10.2, the tick
    // reports 0 and the timer fires in the same call. A timer whose label is not shown counts
    // silently.
    if (isShown)
        OnTimerTick.Raise(element, std::max(duration - state.LocalTime, 0.0f), duration);
    if (state.LocalTime < duration)
        return;
    state.HasBeenActivated = true;
    // The display is hidden before the activation, whose handler may already bring in the next
    // scene.
    if (isShown)
        OnTimerHidden.Raise();
    RaiseActivated(element);
}

void ElementController::TryAutoOpen(ActiveGroup& group)
{
    // Waits for the full fade because ActivateElement refuses elements that are not yet
    // interactable.
    if (!group.Data->OpenOnFadeIn || group.State.HasAutoOpened || group.State.FadeProgress < 1)
        return;
    const auto opener = std::ranges::find_if(group.Data->Elements, [](const auto& element) {
        return element.Action.Type == ElementActionType::OpenMediaPanel;
    });
    if (opener == group.Data->Elements.end())
        return;
    // Marked before activating, so a group tries this once, whatever comes of it. Only its first
    // element that opens a media panel is used.
    group.State.HasAutoOpened = true;
    ActivateElement(*opener);
}

bool ElementController::Holds(const ActiveGroup& group) const
{
    // Compares addresses, which is reliable because the caller keeps the group alive; a freed one
    // could share its address with a new group.
    return std::ranges::any_of(_activeGroups, [&](const auto& held) { return held.get() == &group; });
}

} // namespace ViviruZI::Player
