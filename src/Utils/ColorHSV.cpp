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
        const float sector = std::fmod(offset + color.h * 6, 6.0f);
        return color.v * (1 - color.s * Unit(std::min(sector, 4 - sector)));
    };
    return {channel(5), channel(3), channel(1), color.a};
}

ColorHSV ColorHSV::Normalized() const
{
    return {h - std::floor(h), Unit(s), Unit(v), Unit(a)};
}

std::string ColorHSV::ToString() const
{
    return fmt::format("HSVA({:.3f}, {:.3f}, {:.3f},{:.3f})", h, s, v, a);
}

ColorHSV ColorHSV::Slerp(ColorHSV start, ColorHSV end, float t)
{
    auto blend = Lerp(start, end, t).Normalized();
    if (start.v <= 0 || end.v <= 0) {
        const auto& lit = start.v <= 0 ? end : start;
        blend.h = lit.h;
        blend.s = lit.s;
    } else if (start.s <= 0 || end.s <= 0) {
        blend.h = start.s <= 0 ? end.h : start.h;
    } else {
        const float hue = start.h + std::fmod(end.h - start.h, 1.0f) * t;
        blend.h = hue - std::floor(hue);
    }
    return blend;
}

float ColorHSV::InverseSlerp(ColorHSV current, ColorHSV start, ColorHSV end)
{
    if (std::min({current.s, current.v, start.s, start.v, end.s, end.v}) < 0)
        return NAN;
    const float whole = std::fmod(end.h - start.h, 1.0f);
    return std::abs(whole) < 0.0001f ? 0 : std::fmod(current.h - start.h, 1.0f) / whole;
}

ColorHSV ColorHSV::operator/(float divisor) const
{
    if (divisor == 0 || std::isnan(divisor))
        return {0, 0, 0, 0};
    return {h / divisor, s / divisor, v / divisor, a / divisor};
}

} // namespace ViviruZI::Utils
