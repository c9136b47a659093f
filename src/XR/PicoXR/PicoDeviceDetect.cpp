/*
 * Maps what the device reports to a PICO model name and derives its abilities from that. Recognize
 * looks for known fragments in the reported name, and for two models also in Android's codename;
 * GetDeviceModel falls back to the raw name and logs the miss once. For such a device the headset
 * is probed for position tracking, since the name tells nothing. The report flag and the probe
 * result are shared between calls until Reset clears them.
 */
#include "XR/PicoXR/PicoDeviceDetect.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"
#include "Engine/Device/Device.h"
#include "Engine/Headset/Headset.h"
#include "XR/LogCategories.h"

#include <optional>

namespace ViviruZI::XR::PicoXR::PicoDeviceDetect {
namespace {

using Engine::Device;

bool wasReported = false;
// Empty means not probed yet, which differs from a probe that answered false.
std::optional<bool> probed6DoF;

const char* Recognize()
{
    const auto& name = Device::Current().Info().Model;
    const auto codename = GetAndroidBuildDevice();
    const auto named = [&](const char* part) { return name.find(part) != std::string::npos; };
    const auto coded = [&](const char* part) { return named(part) || codename.find(part) != std::string::npos; };

    if (named("A9210"))
        return "Pico 4 Ultra";
    // Both fragments contain "A8110", so they must be tried before the plain one.
    if (named("A8110-E") || named("A8110 E"))
        return "Pico 4 Enterprise";
    if (named("A8110"))
        return "Pico 4";
    if (named("A8E50"))
        return "Pico 4 Enterprise";
    if (coded("A7H") || ContainsIgnoreCase(name, "Neo 3") || ContainsIgnoreCase(name, "Neo3"))
        return "Pico Neo 3";
    if (coded("A7Q") || named("G3"))
        return G3;
    // "PICO 4" is part of this name too, so the longer one goes first.
    if (named("PICO 4 Enterprise"))
        return "Pico 4 Enterprise";
    return named("PICO 4") ? "Pico 4" : nullptr;
}

bool Probe6DoF(const std::string& model)
{
    if (!probed6DoF) {
        // Without a current headset the answer is false, and it is kept like any other until
        // Reset.
        probed6DoF = Engine::Headset::Current() && Engine::Headset::Current()->Features().PositionTracking;
        Log::Warning(Logs::PicoDeviceDetect, "Unknown model='{}' — runtime DoF probe → 6DoF={}", model,
                     BoolText(*probed6DoF));
    }
    return *probed6DoF;
}

} // namespace

std::string GetDeviceModel()
{
    if (const char* model = Recognize())
        return model;
    const auto& info = Device::Current().Info();
    // The exchange returns the old flag, so only the first miss reaches the log.
    if (!std::exchange(wasReported, true))
        Log::Error(Logs::PicoDeviceDetect,
                   "UNRECOGNIZED Pico device — add a match string. deviceModel='{}' os='{}' "
                   "Build.DEVICE='{}' {}",
                   info.Model, info.OperatingSystem, GetAndroidBuildDevice(), GetAndroidBuildSummary());
    return info.Model;
}

bool Is6DoF()
{
    const auto model = GetDeviceModel();
    // GetDeviceModel returns a name even for a miss, so Recognize is asked again to tell the cases
    // apart. Of the recognised models only the G3 lacks 6DoF.
    const bool is6DoF = Recognize() ? model != G3 : Probe6DoF(model);
    Log::Info(Logs::PicoDeviceDetect, "Model='{}', Is6DoF={}", model, BoolText(is6DoF));
    return is6DoF;
}

bool HasHandTracking()
{
    return Is6DoF();
}

int GetControllerCount()
{
    return Is6DoF() ? 2 : 1;
}

bool WasUnrecognized()
{
    // This turns true only once GetDeviceModel has met an unknown device; it does no detection
    // itself.
    return wasReported;
}

std::string GetAndroidBuildDevice()
{
    try {
        return Device::Current().Android().Activity->Build().Device;
    } catch (const std::exception&) {
        return {};
    }
}

std::string GetAndroidBuildSummary()
{
    try {
        const auto build = Device::Current().Android().Activity->Build();
        return fmt::format("manufacturer='{}' brand='{}' model='{}' product='{}'", build.Manufacturer, build.Brand,
                           build.Model, build.Product);
    } catch (const std::exception& error) {
        return fmt::format("build-summary-unavailable ({})", error.what());
    }
}

void Reset()
{
    wasReported = false;
    probed6DoF.reset();
}

} // namespace ViviruZI::XR::PicoXR::PicoDeviceDetect
