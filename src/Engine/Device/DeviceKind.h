#pragma once

namespace ViviruZI::Engine {

/// What the player runs as. All four are Android devices.
enum class DeviceKind { Phone, Tablet, Quest, Pico };

constexpr bool IsHeadset(DeviceKind kind)
{
    return kind == DeviceKind::Quest || kind == DeviceKind::Pico;
}

} // namespace ViviruZI::Engine
