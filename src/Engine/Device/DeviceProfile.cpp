#include "Engine/Device/DeviceProfile.h"

#include <array>

namespace ViviruZI::Engine {

const DeviceProfile& DeviceProfile::Of(DeviceKind kind)
{
    static const std::array<DeviceProfile, 4> profiles{{
        {.Kind = DeviceKind::Phone,
         .Name = "phone",
         .Model = "Simulated phone",
         .OperatingSystem = "Android OS 14 / API-34 (simulated)",
         .Build = {"phone", "ViviruZI", "Nuvaro", "Simulated phone", "phone"},
         .ScreenSize = {432, 936},
         .Dpi = 184,
         .CutOutDp = 24,
         .GestureBarDp = 20},
        {.Kind = DeviceKind::Tablet,
         .Name = "tablet",
         .Model = "Simulated tablet",
         .OperatingSystem = "Android OS 14 / API-34 (simulated)",
         .Build = {"tablet", "ViviruZI", "Nuvaro", "Simulated tablet", "tablet"},
         .ScreenSize = {1280, 800},
         .Dpi = 200},
        {.Kind = DeviceKind::Quest,
         .Name = "quest",
         .Model = "Meta Quest 3",
         .OperatingSystem = "Android OS 12 / API-32 (simulated)",
         .Build = {"eureka", "Meta", "Meta", "Quest 3", "eureka"},
         .ScreenSize = {1280, 800}},
        {.Kind = DeviceKind::Pico,
         .Name = "pico",
         .Model = "Pico A8110",
         .OperatingSystem = "Android OS 10 / API-29 (simulated)",
         .Build = {"PICOA8110", "Pico", "Pico", "A8110", "PICOA8110"},
         .ScreenSize = {1280, 800}},
    }};
    return profiles.at(static_cast<std::size_t>(kind));
}

} // namespace ViviruZI::Engine
