#pragma once

#include "Application/Presentation/Screens/Scenario/ScenarioDownload.h"

namespace ViviruZI::Application {

/// Lets the trainee choose the video quality. The choice holds for later downloads, and replaces this scenario's when
/// that is of another quality.
void ChooseScenarioQuality(const std::shared_ptr<ScenarioOnScreen>& scenario,
                           const std::shared_ptr<ScenarioDownload>& download);

} // namespace ViviruZI::Application
