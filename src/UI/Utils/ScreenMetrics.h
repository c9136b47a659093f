#pragma once

#include "Toolkit/Geometry.h"

/// The sizes, in panel pixels, that the templates and sheets are designed for.
namespace ViviruZI::UI::ScreenMetrics {

/// Flat panels scale with the screen's width from these.
inline constexpr Toolkit::Vec2 Phone{375, 812};
inline constexpr Toolkit::Vec2 Tablet{1024, 640};

/// The white frame of a headset screen, without the top bar above it and the controls beside and below it.
inline constexpr Toolkit::Vec2 VRFrame{1000, 582};
/// A world panel that holds a popup, a dim layer or the scenario details.
inline constexpr Toolkit::Vec2 VRLayer{1100, 830};
/// At the menu's scale of 0.5 and distance of 2.5 m, the frame then spans 58 degrees.
inline constexpr float VRPixelsPerUnit = 180;

} // namespace ViviruZI::UI::ScreenMetrics
