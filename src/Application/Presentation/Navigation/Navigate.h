#pragma once

#include "Application/Presentation/Navigation/INavigator.h"
#include "Application/Presentation/Navigation/PresenterDependencies.h"

namespace ViviruZI::Application {

/// The navigator's operations as a presenter's code calls them. Each does nothing once the navigator is gone.
void ResetTo(const PresenterDependencies& deps, AppScreen screen, NavigationParam param = {});
void PushScreen(const PresenterDependencies& deps, AppScreen screen, NavigationParam param = {});
void PopWhenIdle(const PresenterDependencies& deps);

} // namespace ViviruZI::Application
