#pragma once

#include "Application/Presentation/Screens/Common/Showing.h"

namespace ViviruZI::Application {

/// Shows a code with which the trainee signs in on another device, there to open the scenario if one is named.
/// `presenterName` introduces a failure in the log.
void ShowAnotherDeviceCode(const std::shared_ptr<Showing>& showing, const std::string& presenterName,
                           const std::string& scenarioId = {});

} // namespace ViviruZI::Application
