#pragma once

#include "Application/Presentation/Navigation/INavigator.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Services/IAudioFeedbackService.h"
#include "Data/Services/IHapticService.h"
#include "Toolkit/Geometry.h"

#include <string>

namespace ViviruZI::Application {

/// What lies around the menu, which is all that tells a headset's navigation from a flat screen's.
class IShell {
public:
    virtual ~IShell() = default;

    /// The menu has been placed anew, because the user recentred the headset.
    Event<> ViewRecentred;

    virtual std::shared_ptr<IHapticService> Haptics() const = 0;
    virtual std::shared_ptr<IAudioFeedbackService> AudioFeedback() const = 0;

    /// The features have been started, the headset maker's among them.
    virtual void OnPlatformReady() {}
    /// A headset is dark during start-up, until there is something to see.
    virtual void Reveal() {}
    virtual Task<> ConcealAsync() { return CompletedTask(); }

    /// Where a screen that lies over another is shown. Closing is harmless when nothing is open.
    virtual Toolkit::Ref<> OpenOverlay() = 0;
    virtual void CloseOverlay() = 0;

    virtual PopupHost AcquirePopupHost(Toolkit::Ref<> fallback) = 0;
    virtual void ReleasePopupHost() = 0;

    /// The menu's surroundings step aside for a run, and come back after it.
    virtual void EnterPlayerMode(bool keepPassthrough) = 0;
    virtual void ExitPlayerMode() = 0;

    virtual void SwitchPassthrough(bool passthrough) = 0;

    /// A developer's panel beside a headset's menu, of `size` panel pixels, which moves with the menu until it is
    /// closed; null where there is no room for one, as on a flat screen.
    virtual Toolkit::Ref<> OpenSidePanel(std::string /*name*/, Toolkit::Vec2 /*size*/) { return nullptr; }
    virtual void CloseSidePanel() {}
};

} // namespace ViviruZI::Application
