#pragma once

#include <string>

/// Tells the PICO models apart. An unknown one is reported, and probed, only once.
namespace ViviruZI::XR::PicoXR::PicoDeviceDetect {

inline constexpr const char* G3 = "Pico G3";

/// "Pico G3", "Pico Neo 3", "Pico 4", "Pico 4 Enterprise" or "Pico 4 Ultra"; for any other, what it calls itself.
std::string GetDeviceModel();
bool Is6DoF();
bool HasHandTracking();
int GetControllerCount();
bool WasUnrecognized();

/// Android's codename of the device; empty when it cannot be read.
std::string GetAndroidBuildDevice();
std::string GetAndroidBuildSummary();

/// Forgets the report and the probe.
void Reset();

} // namespace ViviruZI::XR::PicoXR::PicoDeviceDetect
