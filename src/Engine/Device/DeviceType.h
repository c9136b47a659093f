#pragma once

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::Engine {

/// What the player runs as, one bit a kind. The engine simulates the four Android kinds; the iOS kinds are for a
/// port, and `Undetected` only asks start-up to decide.
enum class DeviceType {
    iPhone = 1,
    iPad = 2,
    AndroidPhone = 4,
    AndroidTablet = 8,
    MetaQuest = 16,
    Pico = 32,
    Undetected = 4096
};
EnumTable DescribeEnum(DeviceType);

constexpr bool IsHeadset(DeviceType type)
{
    return type == DeviceType::MetaQuest || type == DeviceType::Pico;
}

} // namespace ViviruZI::Engine
