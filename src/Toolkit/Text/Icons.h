/*
 * Names single characters as constant strings that can be joined to other text. All lie in
 * Unicode's private use area, where a character has no fixed meaning, so the right picture appears
 * only with the font they were numbered for. Each is one code point but three bytes in UTF-8,
 * which matters wherever text is measured in bytes.
 */
#pragma once

/// The glyphs of the icon font that code sets. A label shows them through the class "icon" or the font family "icons".
namespace ViviruZI::Toolkit::Icons {

inline constexpr const char* ArrowDown = "\uF063";
inline constexpr const char* ArrowLeft = "\uF060";
inline constexpr const char* ArrowRight = "\uF061";
// The code points rise from F240 to F244 as the charge falls. They are strings, so code has to
// choose among the names and cannot add to a number.
inline constexpr const char* BatteryFull = "\uF240";
inline constexpr const char* BatteryThreeQuarters = "\uF241";
inline constexpr const char* BatteryHalf = "\uF242";
inline constexpr const char* BatteryQuarter = "\uF243";
inline constexpr const char* BatteryEmpty = "\uF244";
inline constexpr const char* ChalkboardUser = "\uF51C";
inline constexpr const char* Check = "\uF00C";
inline constexpr const char* ChevronDown = "\uF078";
inline constexpr const char* ChevronLeft = "\uF053";
inline constexpr const char* ChevronRight = "\uF054";
inline constexpr const char* ChevronUp = "\uF077";
inline constexpr const char* Clock = "\uF017";
inline constexpr const char* Close = "\uF00D";
inline constexpr const char* ClosedCaptioning = "\uF20A";
inline constexpr const char* DeleteLeft = "\uF55A";
inline constexpr const char* Document = "\uF15C";
inline constexpr const char* ExternalLink = "\uF35D";
inline constexpr const char* Language = "\uF1AB";
inline constexpr const char* Microphone = "\uF130";
inline constexpr const char* MusicNote = "\uF001";
inline constexpr const char* Play = "\uF04B";
inline constexpr const char* Refresh = "\uF021";
inline constexpr const char* Replay = "\uF0E2";
inline constexpr const char* ScreenCurved = "\uE209";
inline constexpr const char* ScreenFlat = "\uF26C";
inline constexpr const char* Sliders = "\uF1DE";
inline constexpr const char* Star = "\uF005";
inline constexpr const char* VolumeMute = "\uF6A9";
inline constexpr const char* VolumeUp = "\uF028";
inline constexpr const char* ZoomIn = "\uF424";
inline constexpr const char* ZoomOut = "\uF422";

} // namespace ViviruZI::Toolkit::Icons
