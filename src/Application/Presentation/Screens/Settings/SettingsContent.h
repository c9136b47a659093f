#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "UI/Screens/Settings/SettingsData.h"

namespace ViviruZI::Application {

/// The cards that apply to this session, device and build, in their order.
UI::SettingsPanelData BuildSettingsContent(const PresenterDependencies& deps);

} // namespace ViviruZI::Application
