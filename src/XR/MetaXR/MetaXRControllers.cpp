/*
 * Swaps the rig's controller visuals for models in the look of the detected headset. Init goes
 * from device name to look to rig, and returns with the visuals untouched if the look or the rig
 * is missing. Each new model gets a battery strip and a driver, which hands it the controller's
 * state at every update.
 */
#include "XR/MetaXR/MetaXRControllers.h"

#include "Core/Log.h"
#include "XR/LogCategories.h"
#include "XR/MetaXR/MetaControllerBattery.h"
#include "XR/MetaXR/MetaXRDeviceDetect.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::XR::MetaXR {

namespace {

constexpr Engine::Color White{0.93f, 0.93f, 0.94f};
constexpr Engine::Color Charcoal{0.14f, 0.14f, 0.16f};

// The name must match exactly. Quest 3S shares the look of Quest 3, and an unlisted name gives no
// look, which Init takes as a reason to keep the present model.
std::optional<ControllerLook> LookOf(std::string_view model)
{
    if (model == "Quest 2")
        return ControllerLook{"Quest 2", White, {0.7f, 0.71f, 0.73f}, true};
    if (model == "Quest 3" || model == "Quest 3S")
        return ControllerLook{"Quest 3", White, Charcoal};
    if (model == "Quest Pro")
        return ControllerLook{"Quest Pro", {0.22f, 0.22f, 0.25f}, Charcoal};
    return std::nullopt;
}

void SwapModel(Engine::Node& visual, const ControllerLook& look, ControllerHand hand)
{
    // Comes first, since the driver and the battery strip are added to the new model's own node.
    auto& model = ControllerModel::Replace(visual, look, hand);
    model.GetNode().Add<MetaControllerInputDriver>(model, hand);
    model.GetNode().Add<MetaControllerBattery>(hand);
}

} // namespace

void MetaXRControllers::Init()
{
    const auto model = MetaXRDeviceDetect::GetDeviceModel();
    Log::Info(Logs::MetaXRControllers, "Device: {}", model);
    const auto look = LookOf(model);
    if (!look)
        return Log::Info(Logs::MetaXRControllers, "No device-specific models for '{}', keeping UniversalController",
                         model);
    // The rig must exist by the time Init runs, as there is no second try here.
    const XRRig* rig = XRRig::Current();
    if (!rig)
        return Log::Warning(Logs::MetaXRControllers, "XROrigin not found");

    // A hand without a visual is skipped, and the other is still swapped.
    for (const auto hand : BothHands)
        if (auto* visual = rig->ControllerVisual(hand))
            SwapModel(*visual, *look, hand);
    Log::Info(Logs::MetaXRControllers, "Initialized — model: {}, swapped: True, scale: 1", model);
}

void MetaControllerInputDriver::Update()
{
    // Without a headset this is the resting default state, so the model is still updated.
    if (_model)
        _model->Show(ControllerOf(_hand));
}

} // namespace ViviruZI::XR::MetaXR
