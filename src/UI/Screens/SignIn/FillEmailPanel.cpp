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
    input->On<Toolkit::KeyDownEvent>(
        [this](const Toolkit::KeyDownEvent& event) {
            if (event.Key == Engine::Key::Enter && _submit->IsEnabled())
                _submit->Send(Toolkit::SubmitEvent{});
        },
        Toolkit::Phase::TrickleDown);
    OnClick("#back-button", std::move(onBack));
}

} // namespace ViviruZI::UI
