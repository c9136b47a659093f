#pragma once

#include "Core/Json/JsonFwd.h"
#include "Engine/Math/Color.h"

namespace ViviruZI::AppConfig {

/// A brand colour with its shades. In the settings it is written as "#RRGGBB", and the shades are derived.
struct DynamicColor {
    Engine::Color DefaultColor;
    Engine::Color InactiveColor;
    Engine::Color HoverColor;
    Engine::Color PressedColor;

    void GenerateFromDefault();
};

} // namespace ViviruZI::AppConfig

template <>
struct ViviruZI::Core::JsonConverter<ViviruZI::AppConfig::DynamicColor> {
    static AppConfig::DynamicColor ReadJson(const JsonValue& value);
    static JsonValue WriteJson(const AppConfig::DynamicColor& color);
};
