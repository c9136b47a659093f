#pragma once

#include "Core/Async/Task.h"
#include "Toolkit/Elements/Ref.h"

namespace ViviruZI::Application {

/// The life of a screen, as the navigator drives it. A presenter may be shown and hidden any number of times.
class IScreenPresenter {
public:
    virtual ~IScreenPresenter() = default;

    /// The root of the panel; empty while there is none.
    virtual Toolkit::Ref<> Root() const = 0;

    /// Builds a new panel in the container before it returns; loading may go on afterwards.
    virtual void Show(Toolkit::Ref<> container) = 0;
    /// Cancels the work of this showing and removes the panel. Harmless when already hidden.
    virtual void Hide() = 0;

    /// The exit of a screen that lies over another.
    virtual Task<> AnimateDismissAsync() { return CompletedTask(); }

    /// The screen has been uncovered, and what it lists may be out of date.
    virtual void ForceRefreshPanel() {}

    /// The user has recentred the headset, so whatever was placed in front of them must be placed again.
    virtual void OnViewRecentred() {}
};

} // namespace ViviruZI::Application
