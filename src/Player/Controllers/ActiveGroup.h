#pragma once

#include "Data/Playback/PlaybackScene.h"

#include <memory>
#include <vector>

namespace ViviruZI::Player {

class GroupRenderer;
class IElementRenderer;

struct ElementState {
    /// Shares the scenario's ownership, as does `ActiveGroup::Data`.
    std::shared_ptr<const PlaybackElement> Data;
    /// Null for an element that has nothing to show. It belongs to the group's renderer, which it shares.
    std::shared_ptr<IElementRenderer> Renderer;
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

/// A group of the scene on show.
struct ActiveGroup {
    std::shared_ptr<const PlaybackGroup> Data;
    std::shared_ptr<GroupRenderer> Renderer;
    GroupState State;
    std::vector<ElementState> ElementStates;
};

} // namespace ViviruZI::Player
