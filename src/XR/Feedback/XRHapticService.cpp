/*
 * Sends a pulse to the hand last set as active, right at first.
 */
#include "XR/Feedback/XRHapticService.h"

#include "Engine/Headset/Headset.h"
#include "XR/Input/InputModeService.h"

namespace ViviruZI::XR {

void XRHapticService::SendToActive(float amplitude, float seconds) const
{
    const auto hand = _activeIsRight ? Engine::Hand::Right : Engine::Hand::Left;
    auto* headset = Engine::Headset::Current();
    // A connected controller is not enough: it may lie unused while another input mode is in
    // effect.
    if (headset && headset->Controller(hand).IsConnected && InputModeService::EffectiveUseController())
        headset->Vibrate(hand, amplitude, seconds);
}

} // namespace ViviruZI::XR
