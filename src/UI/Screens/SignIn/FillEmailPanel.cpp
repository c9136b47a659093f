#include "UI/Screens/SignIn/FillEmailPanel.h"

#include "Localization/L.h"

namespace ViviruZI::UI {

FillEmailPanel::FillEmailPanel(const Template& layout, TextCallback onSubmit, Action onBack)
    : StandardPanel(layout, L::FillEmail_Title())
{
    const auto input = Get<TextField>("#email-input");
    input->SetKeyboard(Toolkit::KeyboardKind::EmailAddress);

    SetDescription(L::FillEmail_Message());
    _submit = SetMainButton("#submit-button", L::FillEmail_Button(), [=] { Notify(onSubmit, input->Value()); });
    OnClick("#back-button", std::move(onBack));
}

} // namespace ViviruZI::UI
