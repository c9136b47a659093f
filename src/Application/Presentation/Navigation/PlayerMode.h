#pragma once

#include "Application/Presentation/Navigation/IShell.h"
#include "Application/Presentation/Transitions/Curtain.h"

namespace ViviruZI::inline Data {
class IHapticService;
}
namespace ViviruZI::Platform {
class IRemoteSessionCoordinator;
}

namespace ViviruZI::Application {

/// The menu stepping aside for a run: it is hidden, a phone turns sideways, and the classroom is told.
class PlayerMode : public std::enable_shared_from_this<PlayerMode> {
public:
    static constexpr float EntryFadeSeconds = 0.3f;

    PlayerMode(Toolkit::Ref<> menuRoot, std::shared_ptr<IShell> shell, std::shared_ptr<IHapticService> haptics,
               std::shared_ptr<Platform::IRemoteSessionCoordinator> classroom);

    bool IsActive() const { return _isActive; }
    void EnterPlayerMode(bool keepPassthrough = false);
    /// Does nothing outside player mode.
    void ExitPlayerMode(float fadeInSeconds = 0);

    Task<> FadeMenuAsync(float from, float to, float seconds);

    /// Gives a closed curtain, behind which a phone has been turned to landscape once the user held it that way.
    Task<std::shared_ptr<Curtain>> PrepareLandscapeAsync(CancellationToken token);
    /// Turns a phone upright again.
    Task<> RestoreOrientationAsync(CancellationToken token = {});

private:
    Toolkit::Ref<> _menuRoot;
    std::shared_ptr<IShell> _shell;
    std::shared_ptr<IHapticService> _haptics;
    std::shared_ptr<Platform::IRemoteSessionCoordinator> _classroom;
    CancellationTokenSource _menuFade;
    bool _isActive = false;
    bool _isTurned = false;
};

} // namespace ViviruZI::Application
