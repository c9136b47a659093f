#pragma once

#include "Engine/Device/DeviceType.h"

/// What kind of device the player runs on. Until start-up has said, it counts as a PICO headset.
namespace ViviruZI::Utils::DeviceDetect {

using Engine::DeviceType;

DeviceType Type();
/// Stores the kind and answers it. `Undetected` stores nothing and answers `Pico`.
DeviceType Detect(DeviceType forcedDeviceType);

bool IsVR();
bool IsTablet();
bool IsSmartphone();
bool IsiOS();
bool IsAndroid();

} // namespace ViviruZI::Utils::DeviceDetect
