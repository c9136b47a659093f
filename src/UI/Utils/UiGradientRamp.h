#pragma once

#include "UI/ViewTypes.h"

#include <span>
#include <string_view>
#include <vector>

/// Vertical fades in one colour, drawn as tinted vertices that follow the rounded corners of their element.
namespace ViviruZI::UI::UiGradientRamp {

inline constexpr std::string_view ConvertedClass = "ramp--generated";

/// Draws the ramp that belongs to one of the element's classes. Other and converted elements are left alone.
void Attach(const Ref<>& element);

/// Attaches to every ramp of a tree, and counts those that were new.
int ConvertIn(const Ref<>& root);

/// How far a round corner indents the side, at that distance from the top or bottom edge.
float Inset(float distanceFromEdge, float radius);

struct CornerRadii {
    float TopLeft = 0, TopRight = 0, BottomLeft = 0, BottomRight = 0;
};

/// The left and right vertex of each row, from the top down. `stops` are alphas at evenly spaced heights.
std::vector<Toolkit::ColoredVertex> BuildRows(const Toolkit::Rect& box, CornerRadii radii, Color color,
                                              std::span<const float> stops);

} // namespace ViviruZI::UI::UiGradientRamp
