#pragma once

#include "Application/Presentation/Screens/Common/Showing.h"

namespace ViviruZI::Application {

/// Shows a code with which the trainee signs in on another device, there to open the scenario if one is named.
/// A failure is logged in the presenter's category.
void ShowAnotherDeviceCode(const std::shared_ptr<Showing>& showing, Log::Category presenter,
                           const std::string& scenarioId = {});

} // namespace ViviruZI::Application
