#pragma once

#include "Application/Presentation/Screens/Roleplay/IRoleplayShell.h"
#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"

#include <memory>

namespace ViviruZI::Application {

class Curtain;
class Navigator;
class PlayerMode;

/// The role-play room's way out of the menu and back: the navigator's screens and the player mode's fades.
class RoleplayRoomShell : public IRoleplayShell, public std::enable_shared_from_this<RoleplayRoomShell> {
public:
    RoleplayRoomShell(std::shared_ptr<Navigator> navigator, std::shared_ptr<PlayerMode> playerMode);

    void EnsureMicrophone(Continuation next) override { next(); }
    void PrepareLandscape(Continuation behindTheCover) override;
    void FadeMenuOut(float seconds, Continuation behindTheCover) override;
    void SuspendCurrentScreen() override;
    void ResumeCurrentScreen() override;
    void EnterPlayerMode(bool keepPassthrough) override;
    void ExitPlayerMode(float fadeInSeconds) override;
    void FinishLandscapeEntry() override;
    void RestoreOrientation(Continuation next) override;
    void ApplyPopupStyles(Toolkit::Ref<> root) override;

private:
    Task<> PrepareLandscapeAsync(Continuation behindTheCover);
    Task<> FadeMenuOutAsync(float seconds, Continuation behindTheCover);
    Task<> RestoreOrientationAsync(Continuation next);

    std::weak_ptr<Navigator> _navigator;
    std::shared_ptr<PlayerMode> _playerMode;
    /// The black of a phone's entry, lifted once the room stands.
    std::shared_ptr<Curtain> _entryCurtain;
    CancellationTokenSource _lifetime;
};

} // namespace ViviruZI::Application
