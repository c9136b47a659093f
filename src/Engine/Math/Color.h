#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ViviruZI::Engine {

/// An sRGB colour with straight alpha, each channel 0..1. Colours are blended as they are, with no linear step.
struct Color {
    float R = 0;
    float G = 0;
    float B = 0;
    float A = 1;

    /// Reads "#RGB", "#RGBA", "#RRGGBB" or "#RRGGBBAA".
    static std::optional<Color> FromHex(std::string_view text);

    constexpr Color WithAlpha(float alpha) const { return {R, G, B, alpha}; }
    bool operator==(const Color&) const = default;
};

/// A pixel as pictures store it.
struct Color32 {
    std::uint8_t R = 0;
    std::uint8_t G = 0;
    std::uint8_t B = 0;
    std::uint8_t A = 255;

    static Color32 From(Color color);
    constexpr Color ToColor() const { return {R / 255.0f, G / 255.0f, B / 255.0f, A / 255.0f}; }
    bool operator==(const Color32&) const = default;
};

namespace Colors {
inline constexpr Color Clear{0, 0, 0, 0};
inline constexpr Color Black{0, 0, 0, 1};
inline constexpr Color White{1, 1, 1, 1};
} // namespace Colors

/// Interpolates with `t` clamped to 0..1.
Color Lerp(Color from, Color to, float t);

/// How well one opaque colour reads on another, from 1 to 21, as accessibility guidelines measure it: text that is
/// read or pressed wants 4.5.
float ContrastRatio(Color first, Color second);

} // namespace ViviruZI::Engine
