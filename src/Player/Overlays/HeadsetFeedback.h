#pragma once

#include "Data/Services/IAudioFeedbackService.h"
#include "Data/Services/IHapticService.h"
#include "Toolkit/Elements/Element.h"

#include <memory>

namespace ViviruZI::XR {
class XRHapticService;
}

namespace ViviruZI::Player {

/// The pulses and sounds of buttons on a headset. Either service may be absent, and only the headset's haptics count.
class HeadsetFeedback {
public:
    HeadsetFeedback() = default;
    HeadsetFeedback(const std::shared_ptr<IHapticService>& haptics, std::shared_ptr<IAudioFeedbackService> audio);

    void PlayHover() const;
    void PlayPress() const;

    /// Every click inside `root` makes its sound before anything acts on it.
    void SoundClicksIn(const Toolkit::Ref<>& root) const;

private:
    std::shared_ptr<XR::XRHapticService> _xrHaptics;
    std::shared_ptr<IAudioFeedbackService> _audio;
};

} // namespace ViviruZI::Player
