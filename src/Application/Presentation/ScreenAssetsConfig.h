#pragma once

#include "Application/Presentation/Navigation/AppScreen.h"
#include "Application/Presentation/Navigation/IScreenPresenter.h"
#include "Application/Presentation/Navigation/NavigationParam.h"
#include "Application/Presentation/Navigation/PresenterDependencies.h"

namespace ViviruZI::Application::ScreenAssetsConfig {

/// A new presenter for the screen, with the layout for this kind of device. A parameter of the wrong type counts as
/// absent, except for the player, which throws `std::invalid_argument` without its `PlayerLaunchParams`.
std::shared_ptr<IScreenPresenter> CreatePresenter(AppScreen screen, const NavigationParam& param,
                                                  const PresenterDependencies& deps);

} // namespace ViviruZI::Application::ScreenAssetsConfig
