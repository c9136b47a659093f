/*
 * Starts and stops Meta Quest support. Init registers the platform object, connects its
 * passthrough requests to the headset, logs what the device can do, lightens rendering on a Quest
 * 2 and then sets up the controllers. OnDestroy takes back the activator and the registration,
 * which would otherwise outlive this component.
 */
#include "XR/MetaXR/MetaXRFeature.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Headset/Headset.h"
#include "XR/LogCategories.h"
#include "XR/MetaXR/MetaXRControllers.h"
#include "XR/MetaXR/MetaXRPlatform.h"
#include "XR/Platform/XRPlatformRegistry.h"

namespace ViviruZI::XR::MetaXR {

using Engine::Headset;

namespace {

void EaseLoadOnQuest2()
{
    // Without a current headset there is nothing to set, and only the log tells that the step was
    // skipped.
    if (auto* headset = Headset::Current()) {
        headset->SetFoveationLevel(0.5f);
        Log::Info(Logs::MetaXRFeature, "Fixed Foveated Rendering set to 0.5 on Quest 2 (1 display subsystem)");
    } else {
        Log::Info(Logs::MetaXRFeature, "Quest 2 detected but no XRDisplaySubsystem found — FFR not applied");
    }
}

void SwitchPassthroughLayer(bool enabled)
{
    if (auto* headset = Headset::Current())
        headset->SetPassthrough(enabled);
}

} // namespace

void MetaXRFeature::Init()
{
    const auto platform = std::make_shared<MetaXRPlatform>();
    XRPlatformRegistry::Register(platform);
    MetaXRPassthroughBridge::Activator = SwitchPassthroughLayer;

    const auto device = platform->GetCapabilities();
    Log::Info(Logs::MetaXRFeature, "Device: {}, 6DoF: {}, HandTracking: {}, StereoPassthrough: {}", device.DeviceModel,
              BoolText(device.Is6DoF), BoolText(device.HasHandTracking), BoolText(device.HasStereoPassthrough));
    if (device.DeviceModel == "Quest 2")
        EaseLoadOnQuest2();
    MetaXRControllers::Init();
}

void MetaXRFeature::OnDestroy()
{
    // The platform is shared and may outlive its registration; with the activator empty, its
    // passthrough requests do nothing.
    MetaXRPassthroughBridge::Activator = nullptr;
    XRPlatformRegistry::Unregister();
}

} // namespace ViviruZI::XR::MetaXR
