/*
 * Replaces the rig's controller visuals with those of the detected PICO model and, on a G3, leaves
 * only the controller in use switched on. Init picks the look and starts the search; regaining
 * focus starts it again, so a change of hands can be noticed. Each search shows both controllers,
 * polls which one is tracked, and hides the other.
 */
#include "XR/PicoXR/PicoControllers.h"

#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "XR/Input/ControllerPresence.h"
#include "XR/LogCategories.h"
#include "XR/Models/ControllerModel.h"
#include "XR/PicoXR/PicoDeviceDetect.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::XR::PicoXR {

namespace {

constexpr std::chrono::milliseconds HandPickInterval{250};
// With a pause of 250 ms after each, 20 attempts last about five seconds.
constexpr int HandPickAttempts = 20;

constexpr Engine::Color White{0.92f, 0.92f, 0.93f};
constexpr Engine::Color Slate{0.2f, 0.21f, 0.24f};

ControllerLook LookOf(std::string_view model)
{
    if (model == PicoDeviceDetect::G3)
        return {"G3", White, White};
    if (model == "Pico Neo 3")
        return {"Neo 3", White, Slate, true};
    if (model == "Pico 4 Ultra")
        return {"PICO 4U", White, Slate};
    // Every model not named above gets this look, unrecognised ones included.
    return {"PICO 4", White, {0.72f, 0.73f, 0.76f}, true};
}

/// Shows one controller, or without a choice both.
void KeepControllers(std::optional<ControllerHand> only)
{
    const XRRig* rig = XRRig::Current();
    for (const auto hand : BothHands)
        if (auto* controller = rig ? rig->Controller(hand) : nullptr)
            controller->SetActive(only.value_or(hand) == hand);
}

void ResolveHand(ControllerHand hand, std::string_view remark = "")
{
    KeepControllers(hand);
    Log::Info(Logs::PicoControllers, "G3 active hand resolved: {}{}", SideName(hand), remark);
}

} // namespace

void PicoControllers::Init()
{
    const XRRig* rig = XRRig::Current();
    // On this path _isG3 stays false, so regaining focus starts no search either.
    if (!rig)
        return Log::Warning(Logs::PicoControllers, "XROrigin not found");
    const auto model = PicoDeviceDetect::GetDeviceModel();
    const auto look = LookOf(model);
    for (const auto hand : BothHands)
        if (auto* visual = rig->ControllerVisual(hand))
            ControllerModel::Replace(*visual, look, hand);

    _isG3 = model == PicoDeviceDetect::G3;
    if (_isG3) {
        StartHandPick();
        Log::Info(Logs::PicoControllers, "{} — both controllers loaded, polling for tracked hand", model);
    } else {
        Log::Info(Logs::PicoControllers, "{0} — both controllers swapped (Controller/{1} L / Controller/{1} R)", model,
                  look.Name);
    }
}

void PicoControllers::OnApplicationFocus(bool focused)
{
    if (focused && _isG3)
        StartHandPick();
}

void PicoControllers::StartHandPick()
{
    // An earlier search left running could still hide a controller after this one has shown both.
    _handPick.Cancel();
    // The link to the destroy token ends the search together with the component.
    _handPick = CancellationTokenSource::Linked({DestroyToken()});
    KeepControllers(std::nullopt);
    PickHandAsync(_handPick.Token()).Forget();
}

Task<> PicoControllers::PickHandAsync(CancellationToken token)
{
    for (int attempt = 0; attempt < HandPickAttempts; ++attempt) {
        const bool left = ControllerPresence::Current().IsTracked(ControllerHand::Left);
        // Only a difference decides: if both or neither are tracked, the loop waits and asks
        // again.
        if (left != ControllerPresence::Current().IsTracked(ControllerHand::Right))
            co_return ResolveHand(left ? ControllerHand::Left : ControllerHand::Right);
        co_await Delay(HandPickInterval, token);
    }
    Log::Warning(Logs::PicoControllers, "G3 handedness detection timed out, falling back to right");
    ResolveHand(ControllerHand::Right, " (fallback)");
}

} // namespace ViviruZI::XR::PicoXR
