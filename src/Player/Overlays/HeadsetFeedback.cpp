/*
 * Gives headset buttons a pulse and a sound on hover, a pulse on press and a sound on click,
 * leaving out whatever service is absent.
 */
#include "Player/Overlays/HeadsetFeedback.h"

#include "XR/Feedback/XRHapticService.h"

namespace ViviruZI::Player {

// The cast yields null for any other kind of haptic service, which then counts as absent.
HeadsetFeedback::HeadsetFeedback(const std::shared_ptr<IHapticService>& haptics,
                                 std::shared_ptr<IAudioFeedbackService> audio)
    : _xrHaptics(std::dynamic_pointer_cast<XR::XRHapticService>(haptics)), _audio(std::move(audio))
{
}

void HeadsetFeedback::PlayHover() const
{
    if (_xrHaptics)
        _xrHaptics->PlayHover();
    if (_audio)
        _audio->PlayHover();
}

void HeadsetFeedback::PlayPress() const
{
    if (_xrHaptics)
        _xrHaptics->PlayLight();
}

void HeadsetFeedback::SoundClicksIn(const Toolkit::Ref<>& root) const
{
    // The handler holds its own share of the audio service, so it doesn't depend on this object's
    // lifetime.
    if (_audio)
        root->On<Toolkit::ClickEvent>([audio = _audio] { audio->PlayClick(); }, Toolkit::Phase::TrickleDown);
}

} // namespace ViviruZI::Player
