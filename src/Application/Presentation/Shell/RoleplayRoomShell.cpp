/*
 * Lets a role-play room drive the navigator and the player mode through plain calls that take a
 * continuation. Each awaited step is a coroutine that its public method starts and forgets, and
 * the coroutine runs the continuation once the player mode has finished. The curtain from
 * PrepareLandscape stays in _entryCurtain until FinishLandscapeEntry opens it.
 */
#include "Application/Presentation/Shell/RoleplayRoomShell.h"

#include "Application/Presentation/Navigation/Navigator.h"
#include "Application/Presentation/Navigation/PlayerMode.h"
#include "Application/Presentation/Transitions/Curtain.h"
#include "Core/Log.h"
#include "UI/Utils/Theme.h"

namespace ViviruZI::Application {

RoleplayRoomShell::RoleplayRoomShell(std::shared_ptr<Navigator> navigator, std::shared_ptr<PlayerMode> playerMode)
    : _navigator(navigator), _playerMode(std::move(playerMode))
{
}

void RoleplayRoomShell::PrepareLandscape(Continuation behindTheCover)
{
    PrepareLandscapeAsync(std::move(behindTheCover)).Forget();
}

Task<> RoleplayRoomShell::PrepareLandscapeAsync(Continuation behindTheCover)
{
    // The task has been forgotten by its caller, so this local keeps the shell alive across the
    // await. The shell must therefore be owned by a shared_ptr.
    auto self = shared_from_this();
    // Stored before the continuation runs, so a continuation that calls FinishLandscapeEntry at
    // once finds the curtain.
    _entryCurtain = co_await _playerMode->PrepareLandscapeAsync(_lifetime.Token());
    behindTheCover();
}

void RoleplayRoomShell::FadeMenuOut(float seconds, Continuation behindTheCover)
{
    FadeMenuOutAsync(seconds, std::move(behindTheCover)).Forget();
}

Task<> RoleplayRoomShell::FadeMenuOutAsync(float seconds, Continuation behindTheCover)
{
    auto self = shared_from_this();
    co_await _playerMode->FadeMenuAsync(1, 0, seconds);
    behindTheCover();
}

void RoleplayRoomShell::SuspendCurrentScreen()
{
    // The navigator is held weakly; once it is gone, the call does nothing.
    if (const auto navigator = _navigator.lock())
        navigator->SuspendCurrentScreen();
}

void RoleplayRoomShell::ResumeCurrentScreen()
{
    if (const auto navigator = _navigator.lock())
        navigator->ResumeCurrentScreen();
}

void RoleplayRoomShell::EnterPlayerMode(bool keepPassthrough)
{
    _playerMode->EnterPlayerMode(keepPassthrough);
}

void RoleplayRoomShell::ExitPlayerMode(float fadeInSeconds)
{
    _playerMode->ExitPlayerMode(fadeInSeconds);
}

void RoleplayRoomShell::FinishLandscapeEntry()
{
    // The member is emptied first, so a second call, or one without a prepared entry, does
    // nothing.
    if (auto curtain = std::exchange(_entryCurtain, nullptr))
        curtain->OpenAsync(PlayerMode::EntryFadeSeconds, _lifetime.Token()).Forget();
}

void RoleplayRoomShell::RestoreOrientation(Continuation next)
{
    RestoreOrientationAsync(std::move(next)).Forget();
}

Task<> RoleplayRoomShell::RestoreOrientationAsync(Continuation next)
{
    auto self = shared_from_this();
    co_await _playerMode->RestoreOrientationAsync(_lifetime.Token());
    next();
}

void RoleplayRoomShell::ApplyPopupStyles(Toolkit::Ref<> root)
{
    UI::Theme::Apply(root);
}

} // namespace ViviruZI::Application
