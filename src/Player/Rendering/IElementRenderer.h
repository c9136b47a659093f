#pragma once

#include "Data/Playback/PlaybackElement.h"
#include "Toolkit/Elements/Ref.h"

#include <functional>

namespace ViviruZI::Player {

/// Draws one element of a group. Its elements end with it.
class IElementRenderer {
public:
    using ActivationCallback = std::function<void(const PlaybackElement&)>;

    virtual ~IElementRenderer() = default;

    virtual Toolkit::Ref<> Root() const = 0;
    /// Called on every tick while the element is active, with what the timeline makes of it.
    virtual void UpdateState(bool isVisible, bool isInteractable) = 0;
    /// The callback may destroy the renderer.
    virtual void SetActivationCallback(ActivationCallback callback) = 0;
};

} // namespace ViviruZI::Player
