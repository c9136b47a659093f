#pragma once

#include <filesystem>
#include <string>

#include "Data/Attempts/EventEnums.h"

namespace ViviruZI::inline Data {

/// The settings of one run.
struct PlaybackConfig {
    EventMode Mode = EventMode::TwoD;
    EventQuality Quality = EventQuality::Low;
    EventControl Control = EventControl::Touch;
    std::string UserId;
    std::string ClientId;
    std::string BuyingClientId;
    /// Buttons show an arrow for selecting by gaze.
    bool MpcGazeArrows = false;
    bool VoiceControlActive = false;
    std::filesystem::path VoiceModelPath;
    /// Shown when voice control fails.
    std::string VoiceErrorText;
    std::string Locale;
};

} // namespace ViviruZI::inline Data
