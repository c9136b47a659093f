#pragma once

/// The glyphs of the icon font that views set in code. A label shows them through the class "icon".
namespace ViviruZI::UI::Icons {

inline constexpr const char* ArrowDown = "\uF063";
inline constexpr const char* ArrowLeft = "\uF060";
inline constexpr const char* BatteryFull = "\uF240";
inline constexpr const char* BatteryThreeQuarters = "\uF241";
inline constexpr const char* BatteryHalf = "\uF242";
inline constexpr const char* BatteryQuarter = "\uF243";
inline constexpr const char* BatteryEmpty = "\uF244";
inline constexpr const char* ChalkboardUser = "\uF51C";
inline constexpr const char* Check = "\uF00C";
inline constexpr const char* Close = "\uF00D";
inline constexpr const char* DeleteLeft = "\uF55A";
inline constexpr const char* Refresh = "\uF021";
inline constexpr const char* Sliders = "\uF1DE";
inline constexpr const char* Star = "\uF005";

} // namespace ViviruZI::UI::Icons
