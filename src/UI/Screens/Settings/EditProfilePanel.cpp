/*
 * Runs a form with two name fields whose confirm button follows the difference between the typed
 * and the stored names. A change in either field leads to `UpdateConfirmButton`, and `SetData`
 * sets the names to compare with. Confirming just reports the input; the stored names stay until
 * the next `SetData`.
 */
#include "UI/Screens/Settings/EditProfilePanel.h"

#include "Core/Text/Strings.h"
#include "Localization/L.h"

namespace ViviruZI::UI {

EditProfilePanel::EditProfilePanel(const Template& layout, Action onBack,
                                   Callback<const std::string&, const std::string&> onConfirm)
    : ScreenPanel(layout)
{
    OnClick("#back-button", std::move(onBack));
    SetText("#title-label", L::EditProfile_Title());
    _firstNameInput =
        SetUpField("#first-name", L::EditProfile_Label_FirstName(), L::EditProfile_Placeholder_FirstName());
    _lastNameInput = SetUpField("#last-name", L::EditProfile_Label_LastName(), L::EditProfile_Placeholder_LastName());
    SetText("#confirm-label", L::EditProfile_Button());
    _confirm = OnClick("#confirm-button", [this, onConfirm] {
        Notify(onConfirm, Trim(_firstNameInput->Value()), Trim(_lastNameInput->Value()));
    });
}

Ref<TextField> EditProfilePanel::SetUpField(const std::string& name, std::string label, std::string placeholder)
{
    // With `#first-name` this finds `#first-name-label` and, below, `#first-name-input`.
    SetText(name + "-label", std::move(label));
    const auto input = Get<TextField>(name + "-input");
    input->SetPlaceholder(std::move(placeholder));
    input->OnValueChanged([this](const std::string&) { UpdateConfirmButton(); });
    return input;
}

void EditProfilePanel::SetData(std::string firstName, std::string lastName)
{
    _storedFirstName = std::move(firstName);
    _storedLastName = std::move(lastName);
    // Setting the values silently avoids a comparison while one field still holds its old text.
    // The single update at the end sees both.
    _firstNameInput->SetValueWithoutNotify(_storedFirstName);
    _lastNameInput->SetValueWithoutNotify(_storedLastName);
    UpdateConfirmButton();
}

void EditProfilePanel::SetLoading(bool loading)
{
    _firstNameInput->SetEnabled(!loading);
    _lastNameInput->SetEnabled(!loading);
    _confirm->SetEnabled(!loading);
}

void EditProfilePanel::UpdateConfirmButton()
{
    // The input is trimmed before it is compared, so a space typed after the stored name `Ann`
    // does not count as a change.
    const bool isChanged =
        Trim(_firstNameInput->Value()) != _storedFirstName || Trim(_lastNameInput->Value()) != _storedLastName;
    _confirm->SetEnabled(isChanged);
    _confirm->SetClass("edit-profile__confirm-btn--disabled", !isChanged);
}

} // namespace ViviruZI::UI
