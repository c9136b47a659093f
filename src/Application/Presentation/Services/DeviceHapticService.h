/*
 * Maps each haptic call of the application to one of the engine's patterns and plays it on the
 * vibrator.
 */
#pragma once

#include "Data/Services/IHapticService.h"
#include "Engine/Device/Android/IVibrator.h"

#include <memory>

namespace ViviruZI::Application {

/// The preset vibrations of a phone or a tablet.
class DeviceHapticService : public IHapticService {
public:
    // The vibrator must not be null, as each call below uses it unchecked.
    explicit DeviceHapticService(std::shared_ptr<Engine::IVibrator> vibrator) : _vibrator(std::move(vibrator)) {}

    // The light tick is the Selection pattern, not an impact like the medium and rigid ones.
    void PlayLight() override { _vibrator->Play(Engine::HapticPattern::Selection); }
    void PlayMedium() override { _vibrator->Play(Engine::HapticPattern::MediumImpact); }
    void PlayRigid() override { _vibrator->Play(Engine::HapticPattern::RigidImpact); }
    void PlaySuccess() override { _vibrator->Play(Engine::HapticPattern::Success); }
    void PlayWarning() override { _vibrator->Play(Engine::HapticPattern::Warning); }
    void PlayError() override { _vibrator->Play(Engine::HapticPattern::Failure); }

private:
    // Shared, so the vibrator lives at least as long as this service.
    std::shared_ptr<Engine::IVibrator> _vibrator;
};

} // namespace ViviruZI::Application
