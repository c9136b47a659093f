#pragma once

#include "Core/Json/JsonFwd.h"

/// What kind of device the player runs on. Until start-up has said, it counts as a PICO headset.
namespace ViviruZI::Utils::DeviceDetect {

enum class DeviceType {
    iPhone = 1,
    iPad = 2,
    AndroidPhone = 4,
    AndroidTablet = 8,
    MetaQuest = 16,
    Pico = 32,
    Windows = 64,
    MacOS = 128,
    EditorPhone = 256,
    EditorTablet = 512,
    EditorVR = 1024,
    Editor = 2048,
    Undetected = 4096
};
EnumTable DescribeEnum(DeviceType);

DeviceType Type();
/// Stores the kind and answers it. `Undetected` stores nothing and answers `Pico`.
DeviceType Detect(DeviceType forcedDeviceType);

bool IsVR();
bool IsTablet();
bool IsSmartphone();
bool IsDesktop();
bool IsiOS();
bool IsAndroid();

} // namespace ViviruZI::Utils::DeviceDetect
