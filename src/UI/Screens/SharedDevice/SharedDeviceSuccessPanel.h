#pragma once

#include "UI/Screens/StandardPanel.h"

namespace ViviruZI::UI {

/// Confirms that the device is registered as a shared one.
class SharedDeviceSuccessPanel : public StandardPanel {
public:
    SharedDeviceSuccessPanel(const Template& layout, Action onContinue);

    /// Without a name the template's own description stays.
    void Configure(const Picture& logoImage, const std::string& deviceName);
    void SetContinueEnabled(bool enabled) { _continue->SetEnabled(enabled); }

private:
    Ref<Button> _continue;
};

} // namespace ViviruZI::UI
