/*
 * Takes the code through one input field and mirrors it into a row of boxes. Typing and the numpad
 * both change that field's value, which leads to OnCodeChanged and from there to ShowCode, the one
 * place that brings boxes, marker and sign-in button in line with the code. Changes made without
 * notification must call ShowCode themselves. The sign-in button needs a full code and a
 * connection.
 */
#include "UI/Screens/SignIn/FillCodePanel.h"

#include "Localization/L.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Utils/FormFactor.h"
#include "UI/Utils/ReadingTime.h"

#include <fmt/format.h>

namespace ViviruZI::UI {

namespace {

constexpr std::size_t CodeLength = 6;

} // namespace

FillCodePanel::FillCodePanel(const Template& layout, TextCallback onSignIn, Action onNoCode, Action onBack,
                             Action onDigitEntered)
    : StandardPanel(layout, L::FillCode_Title()),
      _onDigitEntered(std::move(onDigitEntered)),
      _notification(Get("#notification")),
      _notificationLabel(Get<Label>("#notification-label"))
{
    for (std::size_t i = 0; i < CodeLength; ++i) {
        _boxes.push_back(Get<TextField>(fmt::format("#digit-{}", i)));
        // Focus belongs to the hidden input, so the boxes must not take it.
        _boxes.back()->SetFocusable(false);
    }
    // Has to come before UpdateSignInButton, which reads the code from this input.
    AddHiddenInput();

    _signIn = SetMainButton("#signin-button", L::FillCode_Button_SubmitCode(),
                            [this, onSignIn] { Notify(onSignIn, GetCode()); });
    UpdateSignInButton();
    const auto noCode = SetButton("#nocode-button", L::FillCode_Button_NoCode(), std::move(onNoCode));
    OnClick("#back-button", std::move(onBack));

    if (CurrentFormFactor() == FormFactor::VR) {
        noCode->SetDisplayed(false);
        // The numpad sets the value from code, so the field needs neither focus nor typing, and no
        // system keyboard is called for.
        _input->SetReadOnly(true);
        _input->SetFocusable(false);
        AddNumpad();
        // The input cannot gain focus here, so its focus event will not mark the first box.
        MarkActiveBox(true);
    }
}

void FillCodePanel::AddHiddenInput()
{
    const Ref<> field = Get("#code-field");
    _input = field->Add<TextField>().WithName("code-input").WithClass("code-field__input");
    _input->SetKeyboard(Toolkit::KeyboardKind::NumberPad);
    // The filter runs before the limit, so a pasted "123-456" keeps its last digit.
    _input->SetFilter([](char32_t character) { return character >= U'0' && character <= U'9'; });
    _input->SetMaxLength(CodeLength);

    _input->OnValueChanged([this](const std::string&) { OnCodeChanged(); });
    _input->On<Toolkit::FocusInEvent>([this] { MarkActiveBox(true); });
    _input->On<Toolkit::FocusOutEvent>([this] { MarkActiveBox(false); });
    // A press anywhere on the row of boxes leads to the input.
    field->On<Toolkit::PointerDownEvent>([this] { _input->Focus(); });
}

void FillCodePanel::AddNumpad()
{
    const Ref<> numpad = Root()->Add().WithName("vr-numpad").WithClass("vr-numpad");
    for (const char digit : std::string_view("1234567890")) {
        const auto key =
            numpad->Add<Button>(std::string(1, digit), [this, digit] { _input->SetValue(GetCode() + digit); });
        key.WithName(fmt::format("key-{}", digit)).WithClass("vr-numpad__key btn-filled");
    }

    const auto deleteLast = [this] {
        if (!GetCode().empty())
            _input->SetValue(GetCode().substr(0, GetCode().size() - 1));
    };
    numpad->Add<Button>(Toolkit::Icons::DeleteLeft, deleteLast)
        .WithName("key-back")
        .WithClass("vr-numpad__key vr-back-icon");
}

void FillCodePanel::OnCodeChanged()
{
    // Must be worked out before ShowCode, which overwrites the last count. Deleting a digit
    // therefore gives no digit notification.
    const bool hasGrown = GetCode().size() > _lastDigitCount;
    ShowCode();
    // ShowCode has already updated the sign-in button, so when online it is enabled by the time it
    // gets the focus.
    if (GetCode().size() == CodeLength) {
        _input->Blur();
        // So that Enter signs in.
        _signIn->Focus();
    }
    if (hasGrown)
        Notify(_onDigitEntered);
}

void FillCodePanel::ShowCode()
{
    const std::string& code = GetCode();
    _lastDigitCount = code.size();
    // For "12" the first two boxes show 1 and 2, the other four are emptied, and the marker then
    // goes to the third.
    for (std::size_t i = 0; i < CodeLength; ++i)
        _boxes[i]->SetValueWithoutNotify(i < code.size() ? code.substr(i, 1) : "");
    MarkActiveBox(true);
    UpdateSignInButton();
}

void FillCodePanel::MarkActiveBox(bool marked)
{
    for (std::size_t i = 0; i < CodeLength; ++i)
        // A full code keeps its last box marked, so that the keys' place stays in sight.
        _boxes[i]->SetClass("code-field__digit--active", marked && i == std::min(GetCode().size(), CodeLength - 1));
}

void FillCodePanel::UpdateSignInButton()
{
    _signIn->SetEnabled(GetCode().size() == CodeLength && !_isOffline);
}

void FillCodePanel::ClearCode()
{
    // Skips OnCodeChanged, so ShowCode is called by hand. That also resets the last count to 0, so
    // the next digit counts as growth.
    _input->SetValueWithoutNotify("");
    ShowCode();
    _input->Focus();
}

void FillCodePanel::SetNetworkEnabled(bool enabled)
{
    _isOffline = !enabled;
    UpdateSignInButton();
}

void FillCodePanel::ShowNotification(std::string message)
{
    // Otherwise the timer of the previous notice would hide this one too early.
    _pendingHide.Cancel();
    // Taken before the message is moved into the label.
    const auto duration = ReadingTime(message);
    _notificationLabel->SetText(std::move(message));
    _notification->AddClass("standard-notification--visible");
    _pendingHide = _notification->After(duration, [this] { HideNotification(); });
}

void FillCodePanel::HideNotification()
{
    _pendingHide.Cancel();
    _notification->RemoveClass("standard-notification--visible");
}

} // namespace ViviruZI::UI
