/*
 * Parses authored colours and picks black or white content by the background's weighted
 * brightness, leaving alpha out.
 */
#include "Player/Rendering/ContentColors.h"

#include "Toolkit/Style/ValueParser.h"

#include <cmath>

namespace ViviruZI::Player {

Engine::Color ParseHexColor(std::string_view text)
{
    return Toolkit::Css::TryParseColor(text).value_or(FallbackColor);
}

float GetLuminance(Engine::Color color)
{
    return 255 * std::sqrt(0.299f * color.R * color.R + 0.587f * color.G * color.G + 0.114f * color.B * color.B);
}

bool ContentShouldBeDark(Engine::Color background)
{
    // `FallbackColor` comes to about 138 and so gets white content. A value of exactly 186 does
    // too.
    return GetLuminance(background) > 186;
}

Engine::Color ContentColorOn(Engine::Color background)
{
    return ContentShouldBeDark(background) ? Engine::Colors::Black : Engine::Colors::White;
}

} // namespace ViviruZI::Player
