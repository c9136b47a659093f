/*
 * Names the Quest model and tells whether its passthrough is stereo, asking two sources in turn.
 * Android's codename is looked up first in a fixed table; a codename that is unknown or unreadable
 * leaves the decision to the name that the device reports. A failed codename lookup is logged and
 * becomes an empty string, so both questions go on to the name without handling the error
 * themselves.
 */
#include "XR/MetaXR/MetaXRDeviceDetect.h"

#include "Core/Log.h"
#include "Engine/Device/Device.h"
#include "XR/LogCategories.h"

#include <algorithm>

namespace ViviruZI::XR::MetaXR::MetaXRDeviceDetect {
namespace {

using Engine::Device;

struct KnownDevice {
    std::string_view Codename;
    const char* Model;
    bool HasStereoPassthrough;
};

constexpr KnownDevice KnownDevices[] = {
    {"miramar", "Quest 1", false}, {"hollywood", "Quest 2", false}, {"seacliff", "Quest Pro", false},
    {"eureka", "Quest 3", true},   {"panther", "Quest 3S", true},
};

/// The first fragment that the device's name contains decides.
constexpr std::pair<const char*, const char*> NameFragments[] = {
    {"Quest 3S", "Quest 3S"}, {"Quest 3", "Quest 3"}, {"Quest Pro", "Quest Pro"},
    {"Quest 2", "Quest 2"},   {"Quest2", "Quest 2"},
};

const KnownDevice* FindByCodename(std::string_view codename)
{
    // The match must be exact, so an empty codename finds nothing. The pointer refers to the
    // constant table and stays valid.
    const auto* found = std::ranges::find(KnownDevices, codename, &KnownDevice::Codename);
    return found != std::end(KnownDevices) ? found : nullptr;
}

} // namespace

std::string GetDeviceModel()
{
    const auto codename = GetAndroidBuildDevice();
    if (const auto* known = FindByCodename(codename))
        return known->Model;
    const auto& name = Device::Current().Info().Model;
    // Order matters here: "Quest 3S" also contains "Quest 3", so the longer fragment has to be
    // tried first, or a 3S would be reported as a Quest 3.
    for (const auto& [fragment, model] : NameFragments)
        if (name.find(fragment) != std::string::npos)
            return model;
    Log::Warning(Logs::MetaXRDeviceDetect, "Unknown device — SystemInfo.deviceModel='{}' Build.DEVICE='{}'", name,
                 codename);
    return name;
}

std::string GetAndroidBuildDevice()
{
    try {
        return Device::Current().Android().Activity->Build().Device;
    } catch (const std::exception& error) {
        Log::Warning(Logs::MetaXRDeviceDetect, "Build.DEVICE lookup failed: {}", error.what());
        return {};
    }
}

bool HasStereoPassthrough()
{
    const auto* known = FindByCodename(GetAndroidBuildDevice());
    // Searching for "Quest 3" covers the 3S too.
    return known ? known->HasStereoPassthrough : Device::Current().Info().Model.find("Quest 3") != std::string::npos;
}

} // namespace ViviruZI::XR::MetaXR::MetaXRDeviceDetect
