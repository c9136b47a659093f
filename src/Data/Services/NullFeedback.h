#pragma once

#include "Data/Services/IAudioFeedbackService.h"
#include "Data/Services/IHapticService.h"

namespace ViviruZI::inline Data {

class NullHapticService : public IHapticService {
public:
    void PlayLight() override {}
    void PlayMedium() override {}
    void PlayRigid() override {}
    void PlaySuccess() override {}
    void PlayWarning() override {}
    void PlayError() override {}
};

/// Phones and tablets make no hover or click sounds.
class NullAudioFeedbackService : public IAudioFeedbackService {
public:
    void PlayHover() override {}
    void PlayClick() override {}
};

} // namespace ViviruZI::inline Data
