#pragma once

#include "Core/LogCategories.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::Player::Logs {

using Core::Logs::Player;
using Core::Logs::VideoDiag;
using Core::Logs::Voice;
inline constexpr Log::Category AndroidVideoTexture{"AndroidVideoTexture"};
inline constexpr Log::Category AudioSlideRenderer{"AudioSlideRenderer"};
inline constexpr Log::Category ElementAudio{"ElementAudio"};
inline constexpr Log::Category FlatBackground{"FlatBackground"};
inline constexpr Log::Category FlatBackgroundRenderer{"FlatBackgroundRenderer"};
inline constexpr Log::Category FlatMediaController{"FlatMediaController"};
inline constexpr Log::Category HotspotRenderer{"HotspotRenderer"};
inline constexpr Log::Category MediaController{"MediaController"};
inline constexpr Log::Category MediaPanel{"MediaPanel"};
inline constexpr Log::Category NadirDisc{"NadirDisc"};
inline constexpr Log::Category PdfPageLoader{"PdfPageLoader"};
inline constexpr Log::Category PlayerController{"PlayerController"};
inline constexpr Log::Category PlayerMediaFiles{"PlayerMediaFiles"};
inline constexpr Log::Category PlayerScene{"PlayerScene"};
inline constexpr Log::Category Score{"score"};
inline constexpr Log::Category TooltipRenderer{"TooltipRenderer"};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"Player", Log::Category::Tag::Hidden};

} // namespace ViviruZI::Player::Logs
