#pragma once

#include "UI/Screens/StandardPanel.h"

namespace ViviruZI::UI {

/// Asks where to send the sign-in instructions.
class FillEmailPanel : public StandardPanel {
public:
    /// `onSubmit` gets the address exactly as typed.
    FillEmailPanel(const Template& layout, TextCallback onSubmit, Action onBack);

    void SetNetworkEnabled(bool enabled) { _submit->SetEnabled(enabled); }

private:
    Ref<Button> _submit;
};

} // namespace ViviruZI::UI
