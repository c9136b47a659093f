#pragma once

#include "Engine/Math/Color.h"

#include <string_view>

namespace ViviruZI::Player {

inline constexpr Engine::Color FallbackColor{0.906f, 0.275f, 0.102f, 1};

/// `FallbackColor` for a text that is not a colour.
Engine::Color ParseHexColor(std::string_view text);

/// The perceived brightness, from 0 to 255.
float GetLuminance(Engine::Color color);
bool ContentShouldBeDark(Engine::Color background);
/// Black or white, whichever reads better.
Engine::Color ContentColorOn(Engine::Color background);

} // namespace ViviruZI::Player
