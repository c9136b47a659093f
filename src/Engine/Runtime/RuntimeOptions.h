#pragma once

#include "Engine/Device/DeviceType.h"
#include "Engine/Math/Vectors.h"

#include <filesystem>
#include <optional>
#include <string>

namespace ViviruZI::Engine {

struct RuntimeOptions {
    DeviceType Device = DeviceType::AndroidTablet;
    /// A real headset instead of the simulated one.
    bool OpenXr = false;
    /// The screen in pixels as it starts; the device's own by default.
    std::optional<PixelSize> Size;
    /// In place of the simulated device's own model, as Android reports it, and its codename (android.os.Build.DEVICE);
    /// empty for the device's own.
    std::string DeviceModel;
    std::string DeviceCodename;
    /// No window and no sound: frames are drawn in memory.
    bool Headless = false;
    /// Draws only when pixels are asked for, which spares tests the rest.
    bool DrawOnlyForCapture = false;

    /// The device's external and internal files folders.
    std::filesystem::path DataRoot;
    std::filesystem::path InternalRoot;
    /// Where the simulated system keeps what it knows of the application across starts, such as the permissions that
    /// it was given; without one it forgets them at the end.
    std::filesystem::path SystemFolder;
    /// A WAV file that is the microphone: played once, then silence. Without one a headless run has a silent one.
    std::filesystem::path Microphone;
    /// The link that the application was opened with.
    std::string LaunchUrl;
};

} // namespace ViviruZI::Engine
