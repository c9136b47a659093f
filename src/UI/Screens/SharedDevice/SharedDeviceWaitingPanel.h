#pragma once

#include "UI/Screens/StandardPanel.h"

namespace ViviruZI::UI {

/// Shown until the device's registration is confirmed in the platform's web tool.
class SharedDeviceWaitingPanel : public StandardPanel {
public:
    SharedDeviceWaitingPanel(const Template& layout, Action onCancel);

    void SetStatus(std::string status);

private:
    void AnimateDots();
};

} // namespace ViviruZI::UI
