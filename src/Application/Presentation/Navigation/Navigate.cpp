/*
 * Holds the navigator through a locked pointer for the length of one call, so it cannot be
 * destroyed while it carries out the request, and a presenter never has to keep it alive.
 */
#include "Application/Presentation/Navigation/Navigate.h"

namespace ViviruZI::Application {

void ResetTo(const PresenterDependencies& deps, AppScreen screen, NavigationParam param)
{
    if (const auto navigator = deps.Navigator.lock())
        navigator->Reset(screen, std::move(param));
}

void PushScreen(const PresenterDependencies& deps, AppScreen screen, NavigationParam param)
{
    if (const auto navigator = deps.Navigator.lock())
        navigator->Push(screen, std::move(param));
}

void PopWhenIdle(const PresenterDependencies& deps)
{
    if (const auto navigator = deps.Navigator.lock())
        navigator->PopWhenIdle();
}

} // namespace ViviruZI::Application
