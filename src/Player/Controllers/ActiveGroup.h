#pragma once

#include "Data/Playback/PlaybackScene.h"

#include <memory>
#include <vector>

namespace ViviruZI::Player {

class GroupRenderer;
class IElementRenderer;

struct ElementState {
    const PlaybackElement* Data = nullptr;
    /// Null for an element that has nothing to show.
    IElementRenderer* Renderer = nullptr;
    /// The seconds for which the element has been active.
    float LocalTime = 0;
    bool IsActive = false;
    bool IsVisible = false;
    bool IsInteractable = false;
    bool HasBeenActivated = false;
};

struct GroupState {
    float FadeProgress = 0;
    bool IsVisible = false;
    bool HasAutoOpened = false;
};

/// A group of the scene on show. Its data belongs to the scenario, which outlives the timeline's use of it.
struct ActiveGroup {
    const PlaybackGroup* Data = nullptr;
    std::shared_ptr<GroupRenderer> Renderer;
    GroupState State;
    std::vector<ElementState> ElementStates;
};

} // namespace ViviruZI::Player
