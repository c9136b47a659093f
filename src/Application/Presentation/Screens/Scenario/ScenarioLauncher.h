#pragma once

#include "Application/Presentation/Screens/Scenario/ScenarioOnScreen.h"

namespace ViviruZI::Application {

/// Turns the details screen's scenario into a run and opens the player, after whatever the trainee must be told
/// first. Nothing opens once the screen has been left. Gives the notice to show when the scenario cannot be played, and
/// an empty text otherwise.
Task<std::string> LaunchPlayerAsync(std::shared_ptr<ScenarioOnScreen> scenario);

} // namespace ViviruZI::Application
