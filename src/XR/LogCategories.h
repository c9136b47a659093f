/*
 * Gives log calls named constants for their categories, so that a misspelt one fails to compile
 * instead of starting a new tag. As inline constants they can be included in many source files and
 * still be one object each.
 */
#pragma once

#include "Core/Log.h"

/// The categories that this part of the program writes its log lines under, each once.
namespace ViviruZI::XR::Logs {

// Keep the Logs:: prefix where this is used, since the bare name means the namespace
// ControllerPresence.
inline constexpr Log::Category ControllerPresence{"ControllerPresence"};
// The gaze manager writes under this when it resumes without a focus callback.
inline constexpr Log::Category GAZE{"GAZE"};
inline constexpr Log::Category MetaControllerBattery{"MetaControllerBattery"};
inline constexpr Log::Category MetaXRControllers{"MetaXRControllers"};
inline constexpr Log::Category MetaXRDeviceDetect{"MetaXRDeviceDetect"};
inline constexpr Log::Category MetaXRFeature{"MetaXRFeature"};
inline constexpr Log::Category MetaXRPlatform{"MetaXRPlatform"};
inline constexpr Log::Category PicoControllers{"PicoControllers"};
inline constexpr Log::Category PicoDeviceDetect{"PicoDeviceDetect"};
inline constexpr Log::Category PicoFeature{"PicoFeature"};
inline constexpr Log::Category PicoG3ArmModel{"PicoG3ArmModel"};
inline constexpr Log::Category PicoG3InputFix{"PicoG3InputFix"};
inline constexpr Log::Category PicoPlatform{"PicoPlatform"};
inline constexpr Log::Category VRAudioFeedback{"VRAudioFeedback"};
inline constexpr Log::Category VRControllerManager{"VRControllerManager"};
inline constexpr Log::Category VRCursor{"VRCursor"};
inline constexpr Log::Category VRFade{"VRFade"};
inline constexpr Log::Category VRLaserStyler{"VRLaserStyler"};
inline constexpr Log::Category VRPassthroughTransition{"VRPassthroughTransition"};
// A tag separate from VRPassthroughTransition, so a search of the log for one does not find the
// other.
inline constexpr Log::Category VRPTTransition{"VRPTTransition"};
inline constexpr Log::Category XRPlatformRegistry{"XRPlatformRegistry"};
inline constexpr Log::Category XRWatchdog{"XRWatchdog"};
/// Lines that read as they stand, with no tag before them.
inline constexpr Log::Category Plain{"XR", Log::Category::Tag::Hidden};

} // namespace ViviruZI::XR::Logs
