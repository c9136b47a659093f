/*
 * Answers the platform interface for Pico headsets: the model name and abilities come from
 * PicoDeviceDetect, while recentring and passthrough go to the engine's current headset. Nothing
 * is cached here.
 */
#include "XR/PicoXR/PicoPlatform.h"

#include "Core/Text/Numbers.h"
#include "XR/LogCategories.h"
#include "XR/PicoXR/PicoDeviceDetect.h"
#include "XR/Platform/Recenter.h"

namespace ViviruZI::XR::PicoXR {

void PicoPlatform::Recenter()
{
    RecenterHeadset(Logs::PicoPlatform);
}

bool PicoPlatform::IsPassthroughSupported() const
{
    return PicoDeviceDetect::GetDeviceModel().starts_with("Pico 4");
}

void PicoPlatform::SetPassthrough(bool enabled)
{
    // The running headset decides here, not the model name. With no headset, or one without the
    // feature, the request is only logged and not kept for later.
    if (auto* headset = Engine::Headset::Current(); headset && headset->Features().Passthrough)
        headset->SetPassthrough(enabled);
    else
        Log::Info(Logs::PicoPlatform, "SetPassthrough({}): this headset offers no passthrough", BoolText(enabled));
}

DeviceCapabilities PicoPlatform::GetCapabilities() const
{
    return {.Is6DoF = PicoDeviceDetect::Is6DoF(),
            .HasHandTracking = PicoDeviceDetect::HasHandTracking(),
            .HasStereoPassthrough = PicoDeviceDetect::Is6DoF(),
            .ControllerCount = PicoDeviceDetect::GetControllerCount(),
            .DeviceModel = PicoDeviceDetect::GetDeviceModel()};
}

} // namespace ViviruZI::XR::PicoXR
