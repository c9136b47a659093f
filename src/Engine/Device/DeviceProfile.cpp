/*
 * Holds a fixed table of the devices that can be simulated and looks one up by its kind.
 */
#include "Engine/Device/DeviceProfile.h"

#include "Core/Json/EnumTable.h"

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <stdexcept>

namespace ViviruZI::Engine {

// The reference points into a static table that is built at the first call and lasts until the
// program ends, so a caller may keep it but must copy it to change anything.
const DeviceProfile& DeviceProfile::Of(DeviceType kind)
{
    // Fields that an entry leaves out keep the defaults of DeviceProfile, as the cut-out does for
    // the tablet. The array's size is written by hand and must grow with a new entry. `Build` is
    // filled by position, so its values follow the order of that struct's fields.
    static const std::array<DeviceProfile, 4> profiles{{
        {.Kind = DeviceType::AndroidPhone,
         .Name = "phone",
         .Model = "Simulated phone",
         .OperatingSystem = "Android OS 14 / API-34 (simulated)",
         .Build = {"phone", "ViviruZI", "Nuvaro", "Simulated phone", "phone"},
         .ScreenSize = {432, 936},
         .Dpi = 184,
         .CutOutDp = 24,
         .GestureBarDp = 20},
        {.Kind = DeviceType::AndroidTablet,
         .Name = "tablet",
         .Model = "Simulated tablet",
         .OperatingSystem = "Android OS 14 / API-34 (simulated)",
         .Build = {"tablet", "ViviruZI", "Nuvaro", "Simulated tablet", "tablet"},
         .ScreenSize = {1280, 800},
         .Dpi = 200},
        {.Kind = DeviceType::MetaQuest,
         .Name = "quest",
         .Model = "Meta Quest 3",
         .OperatingSystem = "Android OS 12 / API-32 (simulated)",
         .Build = {"eureka", "Meta", "Meta", "Quest 3", "eureka"},
         .ScreenSize = {1280, 800}},
        {.Kind = DeviceType::Pico,
         .Name = "pico",
         .Model = "Pico A8110",
         .OperatingSystem = "Android OS 10 / API-29 (simulated)",
         .Build = {"PICOA8110", "Pico", "Pico", "A8110", "PICOA8110"},
         .ScreenSize = {1280, 800}},
    }};
    const auto found = std::ranges::find(profiles, kind, &DeviceProfile::Kind);
    // A kind without an entry throws rather than passing for another device.
    if (found == profiles.end())
        throw std::invalid_argument(fmt::format("No {} device is simulated", kind));
    return *found;
}

} // namespace ViviruZI::Engine
