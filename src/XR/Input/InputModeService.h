#pragma once

/// Decides whether controllers or the gaze select things. Nothing is pushed: ask whenever it matters.
namespace ViviruZI::XR::InputModeService {

inline constexpr float ControllerPollIntervalSeconds = 3;

/// The user's choice, unless that is controllers and the headset has neither one in hand nor hand tracking.
bool EffectiveUseController();

/// Forgets what was learnt about the headset and its controllers.
void Reset();

} // namespace ViviruZI::XR::InputModeService
