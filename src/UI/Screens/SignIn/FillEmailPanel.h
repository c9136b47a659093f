#pragma once

#include "UI/Screens/StandardPanel.h"

namespace ViviruZI::UI {

/// Asks where to send the sign-in instructions.
class FillEmailPanel : public StandardPanel {
public:
    /// `onSubmit` gets the address exactly as typed.
    FillEmailPanel(const Template& layout, TextCallback onSubmit, Action onBack);

    void SetNetworkEnabled(bool enabled) { _submit->SetEnabled(enabled); }
    /// Under the field, until the address changes. The empty text takes it away.
    void ShowError(std::string message);

private:
    Ref<TextField> _input;
    Ref<Label> _error;
    Ref<Button> _submit;
};

} // namespace ViviruZI::UI
