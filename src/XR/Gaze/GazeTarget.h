#pragma once

#include "Toolkit/Elements/Element.h"

namespace ViviruZI::XR {

/// What lies along the line of sight.
struct GazeTarget {
    /// Looks through the registered panels and tilted regions, or only the modal one while there is one.
    static GazeTarget Along(const Engine::Ray& gaze);

    /// The deepest pickable element, if any. A tilted region wins over flat panels, and a near panel over a far one.
    Toolkit::Ref<> Leaf;
    /// How far away the cursor's backdrop is, in metres: never farther than the nearest panel ahead.
    float Depth = 0;
};

} // namespace ViviruZI::XR
