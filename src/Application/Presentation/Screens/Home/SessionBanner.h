#pragma once

#include "Application/Presentation/Screens/Common/Showing.h"
#include "UI/Screens/Home/HomePanel.h"

/// What Home says about who is playing, and the way out of that kind of session.
namespace ViviruZI::Application::SessionBanner {

/// Empty for an anonymous session.
std::string GreetingName(const Platform::PlatformClient& platform);

void AddActions(UI::HomePanel::Actions& actions, const std::shared_ptr<Showing>& showing);
void Show(UI::HomePanel& panel, const PresenterDependencies& deps, bool isDemoMode);

} // namespace ViviruZI::Application::SessionBanner
