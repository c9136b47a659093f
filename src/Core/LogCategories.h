#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once, and those that several parts
/// write under (the classroom's, the call's, speech recognition's), which the others take from here.
namespace ViviruZI::inline Core::Logs {

inline constexpr Log::Category Anam{"Anam"};
inline constexpr Log::Category Http{"http"};
inline constexpr Log::Category Microphone{"Microphone"};
inline constexpr Log::Category Player{"player"};
inline constexpr Log::Category Preferences{"Preferences"};
inline constexpr Log::Category Remote{"Remote"};
/// The remote feature's installer, which the start-up of the program and the remote library both speak for.
inline constexpr Log::Category Installer{"Remote", "Installer"};
inline constexpr Log::Category Roleplay{"roleplay"};
/// What a video player was given and runs on, for support. The description begins with its own tag, because error
/// lines carry it too.
inline constexpr Log::Category VideoDiag{"VideoDiag", Log::Category::Tag::Hidden};
inline constexpr Log::Category Voice{"Voice"};
inline constexpr Log::Category Vosk{"Vosk"};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"Core", Log::Category::Tag::Hidden};

} // namespace ViviruZI::inline Core::Logs
