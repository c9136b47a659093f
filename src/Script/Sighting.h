#pragma once

#include "Core/Time/Clock.h"
#include "Toolkit/Elements/Element.h"

#include <optional>

namespace ViviruZI::Script {

/// An element that the user can see, or could by scrolling or by looking round. Good for one frame.
struct Sighting {
    Toolkit::Ref<> Element;
    /// The part that is not clipped away, in the element's coordinates; nothing while it is scrolled out of view.
    std::optional<Engine::Rect> VisiblePart;
    /// With its ancestors'.
    float Opacity = 1;
    /// Since when it has kept still, as a wait for it to come to rest saw.
    TimePoint StillSince;

    /// Nothing for an element that is hidden, transparent, without a size, or clipped away for good.
    static std::optional<Sighting> Of(const Toolkit::Ref<>& element);

    bool IsInWorld() const;
    /// A point of the element in the world, or on a screen document as a pixel with z = 0.
    Engine::Vec3 Locate(Engine::Vec2 local) const;
    Engine::Vec3 Center() const;

    /// A place, as `Locate` gives it, where a pointer gets to the element; nothing when all of it is covered.
    std::optional<Engine::Vec3> ReachablePoint() const;
};

} // namespace ViviruZI::Script
