/*
 * Works out from the saved choice, the platform's capabilities and the controllers' presence
 * whether controllers are the input. The capability is kept once a platform has given it, and
 * presence is read again only after the poll interval. Reset makes the next question ask afresh.
 */
#include "XR/Input/InputModeService.h"

#include "Utils/LocalPrefs.h"
#include "XR/Elapsed.h"
#include "XR/Input/ControllerPresence.h"
#include "XR/Platform/XRPlatformRegistry.h"

#include <optional>

namespace ViviruZI::XR::InputModeService {
namespace {

std::optional<bool> hasHandTracking;
std::optional<float> lastPollTime;
bool controllersPresent = true;

bool HasHandTracking()
{
    // With no platform yet nothing is stored, so the answer is false for now and the next call
    // tries again.
    if (const auto platform = XRPlatformRegistry::Current(); platform && !hasHandTracking)
        hasHandTracking = platform->GetCapabilities().HasHandTracking;
    return hasHandTracking.value_or(false);
}

bool AreControllersPresent()
{
    if (!lastPollTime || HasElapsed(ControllerPollIntervalSeconds, *lastPollTime)) {
        lastPollTime = Engine::Time::UnscaledTime();
        const auto& presence = ControllerPresence::Current();
        controllersPresent = presence.IsActive(ControllerHand::Left) || presence.IsActive(ControllerHand::Right);
    }
    return controllersPresent;
}

} // namespace

bool EffectiveUseController()
{
    // The controllers are polled only if the user chose them and there is no hand tracking.
    return Utils::LocalPrefs::Variables::UseController.Get() == 1 && (HasHandTracking() || AreControllersPresent());
}

void Reset()
{
    hasHandTracking.reset();
    lastPollTime.reset();
}

} // namespace ViviruZI::XR::InputModeService
