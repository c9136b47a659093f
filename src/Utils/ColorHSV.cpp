/*
 * Converts between RGB and HSV by way of the six sectors of the colour wheel, clamping channels to
 * 0 to 1 in both directions.
 */
#include "Utils/ColorHSV.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace ViviruZI::Utils {
namespace {

float Unit(float value)
{
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

ColorHSV ColorHSV::FromColor(Engine::Color color)
{
    const float r = Unit(color.R), g = Unit(color.G), b = Unit(color.B);
    const float most = std::max({r, g, b}), spread = most - std::min({r, g, b});
    // Near-greys get hue 0, which also avoids a division by zero. Red 1, green 0 and blue 0.5 give
    // sector -0.5, so a hue of -1/12, which Normalized wraps to 11/12.
    const float sector = spread < 0.001f ? 0
                         : r == most     ? (g - b) / spread
                         : g == most     ? (b - r) / spread + 2
                                         : (r - g) / spread + 4;
    return {sector / 6, most > 0 ? spread / most : 0, most, Unit(color.A)};
}

Engine::Color ColorHSV::ToColor() const
{
    const auto color = Normalized();
    const auto channel = [&](float offset) {
        // For pure red the sectors are 5, 3 and 1, which leave the channels at 1, 0 and 0.
        const float sector = std::fmod(offset + color.h * 6, 6.0f);
        return color.v * (1 - color.s * Unit(std::min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1), color.a};
}

ColorHSV ColorHSV::Normalized() const
{
    return {h - std::floor(h), Unit(s), Unit(v), Unit(a)};
}

} // namespace ViviruZI::Utils
