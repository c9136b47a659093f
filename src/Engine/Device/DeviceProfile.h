#pragma once

#include "Engine/Device/DeviceType.h"
#include "Engine/Math/Vectors.h"

#include <string>

namespace ViviruZI::Engine {

/// The fields of android.os.Build.
struct AndroidBuild {
    std::string Device;
    std::string Manufacturer;
    std::string Brand;
    std::string Model;
    std::string Product;
};

/// The unchanging facts about one kind of device.
struct DeviceProfile {
    DeviceType Kind = DeviceType::AndroidTablet;
    /// As on the command line.
    std::string Name;
    std::string Model;
    std::string OperatingSystem;
    AndroidBuild Build;

    /// The window's size at the start, and the density at that size.
    PixelSize ScreenSize{0};
    float Dpi = 160;
    /// The bands outside the safe area, in density-independent pixels.
    float CutOutDp = 0;
    float GestureBarDp = 0;

    static const DeviceProfile& Of(DeviceType kind);
};

} // namespace ViviruZI::Engine
