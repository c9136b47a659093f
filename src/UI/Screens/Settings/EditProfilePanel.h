#pragma once

#include "UI/Screens/ScreenPanel.h"

namespace ViviruZI::UI {

/// Changes the user's name. Confirming is possible once a name differs from the stored one.
class EditProfilePanel : public ScreenPanel {
public:
    /// `onConfirm` gets the first and the last name, trimmed.
    EditProfilePanel(const Template& layout, Action onBack, Callback<const std::string&, const std::string&> onConfirm);

    void SetData(std::string firstName, std::string lastName);
    /// Locks the form while the change is being saved.
    void SetLoading(bool loading);

private:
    Ref<TextField> SetUpField(const std::string& name, std::string label, std::string placeholder);
    void UpdateConfirmButton();

    Ref<TextField> _firstNameInput;
    Ref<TextField> _lastNameInput;
    Ref<Button> _confirm;
    std::string _storedFirstName;
    std::string _storedLastName;
};

} // namespace ViviruZI::UI
