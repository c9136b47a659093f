/*
 * Names icon glyphs as strings that can be set as a label's text. Their code points lie in
 * Unicode's private use area, so they show as icons only in a font that defines them there; in
 * another font the same text may be a blank or a box.
 */
#pragma once

/// The glyphs of the icon font that the overlays show.
namespace ViviruZI::Player::OverlayIcons {

inline constexpr const char* ChevronDown = "\uF078";
inline constexpr const char* ChevronLeft = "\uF053";
inline constexpr const char* ChevronRight = "\uF054";
inline constexpr const char* ChevronUp = "\uF077";
inline constexpr const char* Close = "\uF00D";
inline constexpr const char* ClosedCaptioning = "\uF20A";
inline constexpr const char* Document = "\uF15C";
inline constexpr const char* Play = "\uF04B";
inline constexpr const char* Replay = "\uF0E2";
inline constexpr const char* ScreenCurved = "\uE209";
inline constexpr const char* ScreenFlat = "\uF26C";
inline constexpr const char* Star = "\uF005";
inline constexpr const char* VolumeMute = "\uF6A9";
inline constexpr const char* VolumeUp = "\uF028";
inline constexpr const char* ZoomIn = "\uF424";
inline constexpr const char* ZoomOut = "\uF422";

} // namespace ViviruZI::Player::OverlayIcons
