/*
 * Brings up PICO support in order: platform registration, a request to turn off the system's
 * gesture recognition, the controllers, and on a G3 also the pose path swap and the arm models.
 * The enterprise service answers through a callback, so that part may finish after Init has
 * returned. On a G3 the controller's position comes from PicoG3ArmModel, which is why the pose
 * drivers there are cut down to rotation. OnDestroy drops the registration and what the device
 * detection remembers.
 */
#include "XR/PicoXR/PicoFeature.h"

#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Device/Device.h"
#include "XR/Input/TrackedPoseDriver.h"
#include "XR/LogCategories.h"
#include "XR/PicoXR/PicoControllers.h"
#include "XR/PicoXR/PicoDeviceDetect.h"
#include "XR/PicoXR/PicoG3ArmModel.h"
#include "XR/PicoXR/PicoG3InputFix.h"
#include "XR/PicoXR/PicoPlatform.h"
#include "XR/Platform/XRPlatformRegistry.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::XR::PicoXR {

using namespace Engine;

namespace {

/// Nothing depends on the enterprise service, so its failures are only logged.
template <typename Action>
void TryEnterprise(std::string_view what, Action action)
{
    try {
        // Reaching the service is inside the try as well, so an exception there is logged like one
        // from the action.
        action(*Device::Current().Android().PicoEnterprise);
    } catch (const std::exception& error) {
        Log::Warning(Logs::PicoFeature, "{} threw: {}", what, error.what());
    }
}

void OnEnterpriseBound(bool bound)
{
    Log::Info(Logs::PicoFeature, "PXR_Enterprise.BindEnterpriseService callback bound={}", BoolText(bound));
    if (!bound)
        return;
    // The callback may run after the block that requested the binding has ended, so it guards its
    // own calls. Two separate guards keep a failed switch from suppressing the device report
    // below.
    TryEnterprise("SwitchSystemFunction", [](IPicoEnterprise& service) {
        service.SwitchSystemFunction(PicoSystemFunction::GestureRecognition, false);
        Log::Info(Logs::PicoFeature, "SwitchSystemFunction(SFS_GESTURE_RECOGNITION, S_OFF) called");
    });
    if (!PicoDeviceDetect::WasUnrecognized())
        return;
    TryEnterprise("StateGetDeviceInfo", [](const IPicoEnterprise& service) {
        Log::Error(Logs::PicoDeviceDetect, "UNRECOGNIZED device — official ToB EQUIPMENT_MODEL='{}' PUI_VERSION='{}'",
                   service.StateGetDeviceInfo(PicoDeviceInfo::EquipmentModel),
                   service.StateGetDeviceInfo(PicoDeviceInfo::PuiVersion));
    });
}

void TryDisableSystemHandTracking()
{
    TryEnterprise("TryDisableSystemHandTracking", [](IPicoEnterprise& service) {
        const bool isReady = service.InitEnterpriseService();
        Log::Info(Logs::PicoFeature, "PXR_Enterprise.InitEnterpriseService={}", BoolText(isReady));
        // Binding is requested only after a successful start; OnEnterpriseBound does the rest.
        if (isReady)
            service.BindEnterpriseService(OnEnterpriseBound);
    });
}

void AttachArmModel(Node& controller, ControllerHand hand)
{
    // A repeated call adds no second arm model.
    if (!controller.Get<PicoG3ArmModel>()) {
        controller.Add<PicoG3ArmModel>(hand);
        Log::Info(Logs::PicoFeature, "PicoG3ArmModel attached to {}", controller.Name());
    }
    // A driver that still wrote the position would compete with the arm model. Inactive nodes are
    // searched as well, because the hand search in PicoControllers may already have switched this
    // controller off.
    for (auto* driver : controller.AllInChildren<TrackedPoseDriver>(Search::IncludeInactive))
        if (!std::exchange(driver->IsRotationOnly, true))
            Log::Info(Logs::PicoFeature, "Set TrackedPoseDriver on '{}' to RotationOnly", driver->GetNode().Name());
}

void AttachArmModels()
{
    const XRRig* rig = XRRig::Current();
    if (!rig)
        return Log::Warning(Logs::PicoFeature, "XROrigin not found, skipping G3 arm model");
    // A missing controller is logged and does not keep the other hand from being set up.
    for (const auto hand : BothHands) {
        if (Node* controller = rig->Controller(hand))
            AttachArmModel(*controller, hand);
        else
            Log::Warning(Logs::PicoFeature, "{} Controller not found, skipping G3 setup for it", SideName(hand));
    }
}

} // namespace

void PicoFeature::Init()
{
    const auto platform = std::make_shared<PicoPlatform>();
    // PicoG3ArmModel reads the model through this registry and stays idle until a platform is
    // registered.
    XRPlatformRegistry::Register(platform);
    const auto device = platform->GetCapabilities();
    Log::Info(Logs::PicoFeature, "Device: {}, 6DoF: {}, Controllers: {}, HandTracking: {}", device.DeviceModel,
              BoolText(device.Is6DoF), device.ControllerCount, BoolText(device.HasHandTracking));

    TryDisableSystemHandTracking();
    GetNode().Add<PicoControllers>().Init();
    if (device.DeviceModel == PicoDeviceDetect::G3) {
        PicoG3InputFix::ApplyPosePathSwap();
        AttachArmModels();
    }
}

void PicoFeature::OnDestroy()
{
    XRPlatformRegistry::Unregister();
    // A later Init then reports and probes an unknown device anew.
    PicoDeviceDetect::Reset();
}

} // namespace ViviruZI::XR::PicoXR
