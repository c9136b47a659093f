/*
 * Derives a brand colour's three shades from its default through HSV, and keeps only the default
 * in JSON, so the shades are computed anew on each read.
 */
#include "AppConfig/DynamicColor.h"

#include "Core/Json/JsonValue.h"
#include "Utils/ColorHSV.h"

#include <fmt/format.h>

namespace ViviruZI {

void AppConfig::DynamicColor::GenerateFromDefault()
{
    const auto [h, s, v, a] = Utils::ColorHSV::FromColor(DefaultColor);
    // Hue and alpha stay as they are. A saturation of 0.9 becomes 0.3 when inactive; a value of
    // 0.8 becomes 0.72 on hover and 0.6 when pressed.
    InactiveColor = Utils::ColorHSV{h, s / 3, v, a}.ToColor();
    HoverColor = Utils::ColorHSV{h, s, 0.9f * v, a}.ToColor();
    PressedColor = Utils::ColorHSV{h, s, 0.75f * v, a}.ToColor();
}

AppConfig::DynamicColor JsonConverter<AppConfig::DynamicColor>::ReadJson(const JsonValue& value)
{
    const auto parsed = Engine::Color::FromHex(value.AsString());
    if (!parsed)
        throw JsonError("Expected a colour such as \"#E7461A\"");
    AppConfig::DynamicColor color{*parsed};
    color.GenerateFromDefault();
    return color;
}

JsonValue JsonConverter<AppConfig::DynamicColor>::WriteJson(const AppConfig::DynamicColor& color)
{
    const auto [r, g, b, a] = Engine::Color32::From(color.DefaultColor);
    return fmt::format("#{:02X}{:02X}{:02X}{:02X}", r, g, b, a);
}

} // namespace ViviruZI
