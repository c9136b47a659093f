#pragma once

#include <string>

/// Tells the Quest models apart. Nothing is cached.
namespace ViviruZI::XR::MetaXR::MetaXRDeviceDetect {

/// "Quest 1", "Quest 2", "Quest Pro", "Quest 3" or "Quest 3S"; for any other, what the device calls itself.
std::string GetDeviceModel();
/// Android's codename of the device; empty when it cannot be read.
std::string GetAndroidBuildDevice();
bool HasStereoPassthrough();

} // namespace ViviruZI::XR::MetaXR::MetaXRDeviceDetect
