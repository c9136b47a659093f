#pragma once

#include "Toolkit/Paint/DrawList.h"

#include <vector>

namespace ViviruZI::Toolkit {

/// Where an element's triangles lie in its panel's draw list, so that a change elsewhere leaves them there.
struct PaintedBatches {
    std::vector<DrawList::Batch> Own;
    /// False when the children were left out, being hidden or out of sight.
    bool IncludesChildren = false;
    /// The element has changed, which may have moved, faded or clipped everything below it.
    bool IsStale = true;
    bool HasStaleDescendant = false;
};

} // namespace ViviruZI::Toolkit
