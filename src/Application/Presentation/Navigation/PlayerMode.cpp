/*
 * Switches between menu and run in two separate parts. PrepareLandscapeAsync turns a phone and
 * gives back a closed curtain, behind which the caller then calls EnterPlayerMode. On the way out,
 * ExitPlayerMode and RestoreOrientationAsync each check a flag of their own, so either may be
 * called at any time and acts only once.
 */
#include "Application/Presentation/Navigation/PlayerMode.h"

#include "Application/Presentation/Transitions/FrameAnimation.h"
#include "Application/Presentation/Transitions/OrientationManager.h"
#include "Application/Presentation/Transitions/RotateDeviceOverlay.h"
#include "Engine/Math/Scalars.h"
#include "Localization/L.h"
#include "Platform/Services/IRemoteSessionCoordinator.h"
#include "Toolkit/Toolkit.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {

PlayerMode::PlayerMode(Toolkit::Ref<> menuRoot, std::shared_ptr<IShell> shell, std::shared_ptr<IHapticService> haptics,
                       std::shared_ptr<Platform::IRemoteSessionCoordinator> classroom)
    : _menuRoot(std::move(menuRoot)),
      _shell(std::move(shell)),
      _haptics(std::move(haptics)),
      _classroom(std::move(classroom))
{
}

void PlayerMode::EnterPlayerMode(bool keepPassthrough)
{
    _menuRoot->SetDisplayed(false);
    _shell->EnterPlayerMode(keepPassthrough);
    _classroom->SetPlayerMode(true);
    _isActive = true;
}

void PlayerMode::ExitPlayerMode(float fadeInSeconds)
{
    if (!std::exchange(_isActive, false))
        return;
    _menuRoot->SetDisplayed(true);
    FadeMenuAsync(0, 1, fadeInSeconds).Forget();
    _shell->ExitPlayerMode();
    _classroom->SetPlayerMode(false);
}

Task<> PlayerMode::FadeMenuAsync(float from, float to, float seconds)
{
    const auto apply = [root = _menuRoot, from, to](float done) {
        root->Style().SetOpacity(Engine::Lerp(from, to, Engine::SmoothStep(done)));
    };
    // Renewing the source stops a fade still under way, so that two of them do not set the opacity
    // in turn.
    return AnimateAsync(seconds, 1 / 30.0f, apply, _menuFade.Renew());
}

Task<std::shared_ptr<Curtain>> PlayerMode::PrepareLandscapeAsync(CancellationToken token)
{
    std::shared_ptr<RotateDeviceOverlay> prompt;
    if (Utils::DeviceDetect::IsSmartphone()) {
        prompt = std::make_shared<RotateDeviceOverlay>(L::RotateScreen_Message(), _haptics);
        co_await prompt->WaitForLandscapeAsync(token);
    }
    const auto curtain = CreateCurtain();
    co_await curtain->CloseAsync(EntryFadeSeconds, token);
    // The prompt stays up until the curtain covers it and is let go here. It exists only on a
    // smartphone, so this also decides whether to turn.
    if (std::exchange(prompt, nullptr)) {
        // Set before the wait, so that a turn cancelled halfway is still undone by
        // RestoreOrientationAsync.
        _isTurned = true;
        OrientationManager::ForceLandscape();
        co_await OrientationManager::WaitForOrientationChangeAsync(token);
    }
    co_return curtain;
}

Task<> PlayerMode::RestoreOrientationAsync(CancellationToken token)
{
    if (!std::exchange(_isTurned, false))
        co_return;
    OrientationManager::ForcePortrait();
    co_await OrientationManager::WaitForOrientationChangeAsync(token);
}

} // namespace ViviruZI::Application
