#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>

namespace ViviruZI::Application {

/// What the role-play room needs of the application around it: taking the menu away and giving it back.
class IRoleplayShell {
public:
    using Continuation = std::function<void()>;

    virtual ~IRoleplayShell() = default;

    /// The permission itself is asked for when the capture starts; this runs `next` at once.
    virtual void EnsureMicrophone(Continuation next) = 0;
    /// A phone: rotate prompt, black, landscape; then `behindTheCover`.
    virtual void PrepareLandscape(Continuation behindTheCover) = 0;
    /// Elsewhere: the menu fades to transparent; then `behindTheCover`.
    virtual void FadeMenuOut(float seconds, Continuation behindTheCover) = 0;
    virtual void SuspendCurrentScreen() = 0;
    virtual void ResumeCurrentScreen() = 0;
    virtual void EnterPlayerMode(bool keepPassthrough) = 0;
    /// The menu fades back in over `fadeInSeconds`.
    virtual void ExitPlayerMode(float fadeInSeconds) = 0;
    /// Lifts a phone's black entry fade; nothing when none is pending.
    virtual void FinishLandscapeEntry() = 0;
    /// Upright again on phones; then `next`.
    virtual void RestoreOrientation(Continuation next) = 0;
    /// Gives a document's root the look of the application's popups.
    virtual void ApplyPopupStyles(Toolkit::Ref<> root) = 0;
};

} // namespace ViviruZI::Application
