#pragma once

#include "Engine/Device/DeviceKind.h"
#include "Engine/Math/Vectors.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ViviruZI::Engine {

struct RuntimeOptions {
    DeviceKind Device = DeviceKind::Tablet;
    /// A real headset instead of the simulated one.
    bool OpenXr = false;
    /// The screen in pixels as it starts; the device's own by default.
    std::optional<PixelSize> Size;
    /// No window and no sound: frames are drawn in memory.
    bool Headless = false;
    /// Draws only when pixels are asked for, which spares tests the rest.
    bool DrawOnlyForCapture = false;

    /// The device's external and internal files folders.
    std::filesystem::path DataRoot;
    std::filesystem::path InternalRoot;
    /// A WAV file that stands for the microphone.
    std::optional<std::filesystem::path> MicrophoneFile;
    /// The link that the application was opened with.
    std::string LaunchUrl;
};

} // namespace ViviruZI::Engine
