#pragma once

#include "Toolkit/Layout/Transform.h"
#include "Toolkit/Paint/DrawList.h"

#include <vector>

namespace ViviruZI::Toolkit {

/// Where an element's triangles lie in its panel's draw list, so that a change elsewhere leaves them there.
struct PaintedBatches {
    std::vector<DrawList::Batch> Own;
    /// How finely `Own` was drawn.
    Resolution At;
    /// False when the children were left out, being hidden or out of sight.
    bool IncludesChildren = false;
    /// The element has changed, which may have moved, faded or clipped everything below it.
    bool IsStale = true;
    /// Only the element's place has changed: its translation, scale, rotation or scrolled shift.
    bool IsMoved = false;
    bool HasStaleDescendant = false;
    /// It has moved once, so it is drawn as a layer of its own while it moves and is not within another.
    bool IsLayer = false;
    /// It was drawn as a moving layer, and is drawn as triangles in panel coordinates again once it rests.
    bool IsSettling = false;
    /// Its entry in the draw list's layers while it is drawn as one, and that of the rounded clip it sets its
    /// children, so that a moved layer repaints neither.
    int Layer = -1;
    int ClipCorners = -1;
    /// The draw list's revisions that `Layer` and `ClipCorners` point into: one that has started over since holds
    /// neither, as an element that was out of sight then was not painted into it.
    unsigned LayerRevision = 0;
    unsigned ClipRevision = 0;
    /// The element's place in the panel when its layer was placed, which its layer's coordinates keep.
    Transform LayerOrigin;
    /// `Own` crosses a clip around its layer, so it holds only while the layer stays near where it was then.
    bool IsCutAround = false;
    Engine::Mat4 PlacedUnder{1};
};

} // namespace ViviruZI::Toolkit
