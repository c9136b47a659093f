#pragma once

/// The glyphs of the test tools, in the icon font that their sheets select.
namespace ViviruZI::Player::TestMode::TestIcons {

inline constexpr const char* ChevronUp = "\uF077";
inline constexpr const char* ChevronDown = "\uF078";
inline constexpr const char* Home = "\uF015";
inline constexpr const char* Back = "\uF060";
inline constexpr const char* Search = "\uF002";
inline constexpr const char* Graph = "\uF542";
inline constexpr const char* Right = "\uF061";
inline constexpr const char* Close = "\uF00D";
inline constexpr const char* Move = "\uF0B2";
inline constexpr const char* ZoomOut = "\uF068";
inline constexpr const char* ZoomIn = "\uF067";
inline constexpr const char* Current = "\uF05B";
inline constexpr const char* Ending = "\uF11E";

} // namespace ViviruZI::Player::TestMode::TestIcons
