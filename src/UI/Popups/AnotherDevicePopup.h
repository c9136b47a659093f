#pragma once

#include "UI/Popups/Popup.h"

#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::UI {

/// Shows a six-digit code with which to sign in on another device.
class AnotherDevicePopup : public Popup {
public:
    /// Refreshing leaves the popup open.
    AnotherDevicePopup(Action onClose, Action onRefresh, Action onDismiss = {});

    /// Fills as many boxes as the code has characters; the rest keep theirs.
    void SetCode(std::string_view code);
    /// Says under the boxes why no code came, until one does. The refresh link below asks again.
    void ShowFailure(std::string message);

private:
    std::vector<Ref<Label>> _digits;
    Ref<Label> _failure;
};

} // namespace ViviruZI::UI
