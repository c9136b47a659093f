#pragma once

#include "UI/Screens/Settings/SettingsData.h"
#include "UI/Utils/FormFactor.h"

namespace ViviruZI::UI {

/// Builds one card of the settings, named after its kind ("user-card", "video-quality-card").
Ref<> BuildSettingsCard(const SettingsCardData& data, const SettingsActions& actions, FormFactor form);

} // namespace ViviruZI::UI
