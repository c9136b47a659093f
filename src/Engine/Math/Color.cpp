/*
 * Reads hex colours, packs channels into bytes, and blends and compares colours. Blending works on
 * the sRGB values as they are; ContrastRatio alone turns them into linear light first.
 */
#include "Engine/Math/Color.h"

#include "Core/Text/Numbers.h"
#include "Engine/Math/Scalars.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace ViviruZI::Engine {

std::optional<Color> Color::FromHex(std::string_view text)
{
    if (!text.starts_with('#'))
        return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 3 && text.size() != 4 && text.size() != 6 && text.size() != 8)
        return std::nullopt;

    // Up to four digits mean one for each channel, otherwise two. Alpha stays 1 when the text
    // gives three channels.
    const std::size_t digits = text.size() <= 4 ? 1 : 2;
    std::array<float, 4> channels{0, 0, 0, 1};
    for (std::size_t channel = 0; channel * digits < text.size(); ++channel) {
        const char* first = text.data() + channel * digits;
        unsigned value = 0;
        // The end pointer must reach the channel's last digit, so "1g" fails although from_chars
        // reads the 1.
        if (std::from_chars(first, first + digits, value, 16).ptr != first + digits)
            return std::nullopt;
        // Times 17 doubles a digit: F is 15 * 17 = 255, and 8 is 136, the same as 88.
        channels[channel] = static_cast<float>(digits == 1 ? value * 17 : value) / 255;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

Color32 Color32::From(Color color)
{
    const auto toByte = [](float channel) { return static_cast<std::uint8_t>(RoundToInt(Clamp01(channel) * 255)); };
    return {toByte(color.R), toByte(color.G), toByte(color.B), toByte(color.A)};
}

Color Lerp(Color from, Color to, float t)
{
    return {Lerp(from.R, to.R, t), Lerp(from.G, to.G, t), Lerp(from.B, to.B, t), Lerp(from.A, to.A, t)};
}

float ContrastRatio(Color first, Color second)
{
    const auto luminance = [](Color color) {
        const auto linear = [](float channel) {
            return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
        };
        return 0.2126f * linear(color.R) + 0.7152f * linear(color.G) + 0.0722f * linear(color.B);
    };
    const float one = luminance(first), other = luminance(second);
    // White on black gives 1.05 / 0.05 = 21, and the order of the two does not matter.
    return (std::max(one, other) + 0.05f) / (std::min(one, other) + 0.05f);
}

} // namespace ViviruZI::Engine
