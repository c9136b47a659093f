#pragma once

#include "Data/Services/IAudioFeedbackService.h"
#include "Engine/Audio/AudioSource.h"

#include <memory>

namespace ViviruZI::XR {

/// The hover and click sounds of a headset. They have no position, so they need no place in the scene.
class VRAudioFeedbackService final : public IAudioFeedbackService {
public:
    static constexpr float HoverCooldownSeconds = 0.08f;
    static constexpr float HoverVolume = 0.25f;

    VRAudioFeedbackService();

    void PlayHover() override;
    void PlayClick() override;

private:
    Engine::AudioSource _source;
    std::shared_ptr<const Engine::AudioClip> _hoverClip;
    std::shared_ptr<const Engine::AudioClip> _clickClip;
    float _lastHoverTime = -10;
};

} // namespace ViviruZI::XR
