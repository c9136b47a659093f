#pragma once

#include "Player/Controllers/ActiveGroup.h"
#include "Toolkit/Elements/Ref.h"

#include <functional>

namespace ViviruZI::Player {

/// Draws one element of a group. Its elements end with it.
class IElementRenderer {
public:
    using ActivationCallback = std::function<void(const PlaybackElement&)>;

    virtual ~IElementRenderer() = default;

    virtual Toolkit::Ref<> Root() const = 0;
    /// Called on every tick while the element is active.
    virtual void UpdateState(const ElementState& state) = 0;
    /// The callback may destroy the renderer.
    virtual void SetActivationCallback(ActivationCallback callback) = 0;
};

} // namespace ViviruZI::Player
