#pragma once

#include "Application/Presentation/Navigation/AppScreen.h"
#include "Application/Presentation/Navigation/NavigationParam.h"
#include "Toolkit/Elements/Ref.h"

namespace ViviruZI::Application {

/// Where a popup goes, and how far it keeps from the bottom edge.
struct PopupHost {
    Toolkit::Ref<> Host;
    float SafeAreaBottom = 0;
};

/// Navigation as the presenters see it. An operation starts at once and goes on over the next frames.
class INavigator {
public:
    virtual ~INavigator() = default;

    /// Replaces the current screen and leaves the stack as it is.
    virtual void NavigateTo(AppScreen screen, NavigationParam param = {}) = 0;
    /// `Push` and `Pop` are dropped while another of the two is under way, so a double tap does no harm.
    virtual void Push(AppScreen screen, NavigationParam param = {}) = 0;
    virtual void Pop() = 0;
    /// Makes this the only screen, and ends any `Push` or `Pop` that is under way.
    virtual void Reset(AppScreen screen, NavigationParam param = {}) = 0;

    /// A `Pop` that waits its turn, for a screen that must be left whatever else is going on. It is given up when
    /// another screen has become current meanwhile.
    virtual void PopWhenIdle() = 0;

    virtual AppScreen CurrentScreen() const = 0;

    virtual float SafeAreaBottom() const = 0;

    /// On a headset a panel of its own in front of the menu, which replaces any earlier one; otherwise `fallback`.
    virtual PopupHost AcquirePopupHost(Toolkit::Ref<> fallback) = 0;
    /// Harmless when there is no host.
    virtual void ReleasePopupHost() = 0;

    /// Changes between the room and the virtual surroundings behind a headset's menu, under a fade.
    virtual void SwitchPassthrough(bool passthrough) = 0;
};

} // namespace ViviruZI::Application
