#pragma once

#include "Engine/Math/Color.h"

#include <string>

namespace ViviruZI::Utils {

/// A colour by hue (as a fraction of a full turn), saturation, value and alpha.
struct ColorHSV {
    float h = 0;
    float s = 0;
    float v = 0;
    float a = 1;

    /// A hue between magenta and red comes out negative.
    static ColorHSV FromColor(Engine::Color color);
    Engine::Color ToColor() const;

    /// With the hue wrapped into one turn and the rest clamped.
    ColorHSV Normalized() const;

    bool operator==(const ColorHSV&) const = default;
};

} // namespace ViviruZI::Utils
