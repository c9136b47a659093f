#pragma once

#include "Core/Time/Clock.h"
#include "Data/Services/IAudioFeedbackService.h"
#include "Toolkit/Elements/Ref.h"

namespace ViviruZI::XR {
class XRHapticService;
}

namespace ViviruZI::Application {

/// A pulse and a sound as the pointer comes onto a card or a button of the headset's menu, and a sound for a click.
class HoverFeedback : public std::enable_shared_from_this<HoverFeedback> {
public:
    /// A trembling hand that slips back onto the card it has just left is not greeted again.
    static constexpr auto RevertSuppression = 150ms;

    HoverFeedback(std::shared_ptr<XR::XRHapticService> haptics, std::shared_ptr<IAudioFeedbackService> audio);

    void RegisterVRHoverHaptics(const Toolkit::Ref<>& root);
    void Forget() { _hovered = nullptr; }

private:
    void OnPointerOver(const Toolkit::Ref<>& target);

    std::shared_ptr<XR::XRHapticService> _haptics;
    std::shared_ptr<IAudioFeedbackService> _audio;
    Toolkit::Ref<> _hovered;
    Toolkit::Ref<> _recentlyLeftCard;
    TimePoint _recentlyLeftAt;
};

} // namespace ViviruZI::Application
