#pragma once

#include "Engine/Math/Vectors.h"

namespace ViviruZI::Utils {

/// A UI element whose shape is finer than its rectangle.
class IPixelHitTestable {
public:
    virtual ~IPixelHitTestable() = default;

    /// The point counts from the element's top-left corner.
    virtual bool IsHitAt(Engine::Vec2 localPoint) const = 0;
};

} // namespace ViviruZI::Utils
