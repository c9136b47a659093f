#pragma once

#include "Toolkit/Values.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

/// Reads the value of one property. Each function throws `MarkupError` on a text that is not what it reads.
namespace ViviruZI::Toolkit::Css {

[[noreturn]] void Reject(std::string_view text, std::string_view expected);

float ParseNumber(std::string_view text);
float ParsePixels(std::string_view text);
float ParseRatio(std::string_view text);
float ParseCount(std::string_view text);
float ParseFontWeight(std::string_view text);
Length ParseLength(std::string_view text);
Length ParseLineHeight(std::string_view text);
LengthPair ParseTranslation(std::string_view text);
LengthPair ParsePlace(std::string_view text);
Vec2 ParseScale(std::string_view text);
Rotation ParseRotation(std::string_view text);
Shadow ParseShadow(std::string_view text);
Backdrop ParseBackdrop(std::string_view text);
std::string ParseFontFamily(std::string_view text);
std::vector<Transition> ParseTransitions(std::string_view text);

Color ParseColor(std::string_view text);
std::optional<Color> TryParseColor(std::string_view text);

} // namespace ViviruZI::Toolkit::Css
