/*
 * Passes the typed address to the caller on a click or on Enter. The caller reports a bad address
 * through ShowError, and the next change of the text clears it.
 */
#include "UI/Screens/SignIn/FillEmailPanel.h"

#include "Localization/L.h"

namespace ViviruZI::UI {

FillEmailPanel::FillEmailPanel(const Template& layout, TextCallback onSubmit, Action onBack)
    : StandardPanel(layout, L::FillEmail_Title())
{
    const auto input = _input = Get<TextField>("#email-input");
    input->SetKeyboard(Toolkit::KeyboardKind::EmailAddress);
    _error = Get<Label>("#email-error");
    // What was wrong with the address goes as soon as it is changed.
    input->OnValueChanged([this](const std::string&) { ShowError({}); });

    SetDescription(L::FillEmail_Message());
    _submit = SetMainButton("#submit-button", L::FillEmail_Button(), [=] { Notify(onSubmit, input->Value()); });
    input->On<Toolkit::KeyDownEvent>(
        [this](const Toolkit::KeyDownEvent& event) {
            // Enter is sent to the button as a submit event, and only while it is enabled, so
            // SetNetworkEnabled(false) blocks the keyboard as well.
            if (event.Key == Engine::Key::Enter && _submit->IsEnabled())
                _submit->Send(Toolkit::SubmitEvent{});
        },
        Toolkit::Phase::TrickleDown);
    OnClick("#back-button", std::move(onBack));
    ShowError({});
}

void FillEmailPanel::ShowError(std::string message)
{
    _input->SetClass("text-input--invalid", !message.empty());
    // Both checks for an empty message must come before the move below.
    _error->SetDisplayed(!message.empty());
    _error->SetText(std::move(message));
}

} // namespace ViviruZI::UI
