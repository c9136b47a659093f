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

    /// In degrees. Nothing asks it: the brand's shades change only saturation and value.
    float HueAngle() const { return h * 360; }
    /// With the hue wrapped into one turn and the rest clamped.
    ColorHSV Normalized() const;

    /// Component by component, unclamped. Nothing blends colours in this space yet.
    static ColorHSV Lerp(ColorHSV start, ColorHSV end, float t) { return start + (end - start) * t; }

    ColorHSV operator+(ColorHSV other) const { return {h + other.h, s + other.s, v + other.v, a + other.a}; }
    ColorHSV operator-(ColorHSV other) const { return *this + other * -1; }
    ColorHSV operator*(ColorHSV other) const { return {h * other.h, s * other.s, v * other.v, a * other.a}; }
    ColorHSV operator*(float factor) const { return *this * ColorHSV{factor, factor, factor, factor}; }
    bool operator==(const ColorHSV&) const = default;
};

} // namespace ViviruZI::Utils
