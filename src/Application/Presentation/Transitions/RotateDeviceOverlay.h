#pragma once

#include "Application/Presentation/OwnedDocument.h"
#include "Core/Async/Task.h"
#include "Data/Services/IHapticService.h"

namespace ViviruZI::Application {

/// Asks for the phone to be turned sideways before a run. It stays on the screen for as long as it is owned.
class RotateDeviceOverlay : public std::enable_shared_from_this<RotateDeviceOverlay> {
public:
    RotateDeviceOverlay(const std::string& message, std::shared_ptr<IHapticService> haptics);

    /// Completes when the phone has been turned and that has been confirmed on the screen.
    Task<> WaitForLandscapeAsync(CancellationToken token = {});

    /// The outline's angle in degrees, at a time within its three-second loop.
    static float ComputePhoneAngle(float cycleTime);

private:
    Task<float> LoopUntilTurnedAsync(CancellationToken token);

    OwnedDocument _document;
    std::shared_ptr<IHapticService> _haptics;
    Toolkit::Ref<> _phoneContainer;
    Toolkit::Ref<> _checkIcon;
};

} // namespace ViviruZI::Application
