/*
 * Answers the platform interface for Quest headsets by passing requests on: recentering to a
 * shared helper, passthrough to the bridge's activator, and questions about the model to the
 * device detection.
 */
#include "XR/MetaXR/MetaXRPlatform.h"

#include "XR/LogCategories.h"
#include "XR/MetaXR/MetaXRDeviceDetect.h"
#include "XR/Platform/Recenter.h"

namespace ViviruZI::XR::MetaXR {

void MetaXRPlatform::Recenter()
{
    RecenterHeadset(Logs::MetaXRPlatform);
}

bool MetaXRPlatform::IsPassthroughSupported() const
{
    // Only this one name is refused, so an unrecognised model counts as supported.
    return MetaXRDeviceDetect::GetDeviceModel() != "Quest 1";
}

void MetaXRPlatform::SetPassthrough(bool enabled)
{
    if (MetaXRPassthroughBridge::Activator)
        MetaXRPassthroughBridge::Activator(enabled);
}

DeviceCapabilities MetaXRPlatform::GetCapabilities() const
{
    return {.Is6DoF = true,
            .HasHandTracking = true,
            .HasStereoPassthrough = MetaXRDeviceDetect::HasStereoPassthrough(),
            .ControllerCount = 2,
            .DeviceModel = MetaXRDeviceDetect::GetDeviceModel()};
}

} // namespace ViviruZI::XR::MetaXR
