/*
 * Offers three ways to sign in and shows a live summary of the device state below them. Each
 * button handler wraps its own authentication call in a function and gives it to SignInAsync,
 * which alone handles button locking, status, result text and the success callback. Separately,
 * device events redraw the debug text through UpdateDebugInfo until Remove drops the
 * subscriptions.
 */
#include "LoginPanel.h"

#include "Core/Json/EnumTable.h"
#include "Core/Text/Strings.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IDeviceService.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using namespace Platform;

LoginPanel::LoginPanel(std::shared_ptr<PlatformClient> platform, const Ref<>& parent, LoginCallback onLoginSuccess,
                       StatusCallback onStatus)
    : TestPanel(std::move(platform), parent, std::move(onStatus)), _onLoginSuccess(std::move(onLoginSuccess))
{
    // Build must come before the subscriptions, since their handlers write to _debugInfoLabel,
    // which it creates.
    Build();
    const auto& device = _platform->Device();
    _deviceEvents += device->DeviceUpdated.Subscribe([this](const DeviceData&) { UpdateDebugInfo(); });
    _deviceEvents += device->RegistrationChanged.Subscribe(
        [this](DeviceRegistration, DeviceRegistration, const DeviceData&) { UpdateDebugInfo(); });
    _deviceEvents += device->DeviceDeregistered.Subscribe([this](const DeviceData&) { UpdateDebugInfo(); });
    // The events only report changes, so this call fills in the state that already exists.
    UpdateDebugInfo();
}

void LoginPanel::Remove()
{
    // The handlers capture a bare this, so they are dropped before the base class takes the panel
    // down.
    _deviceEvents.Clear();
    TestPanel::Remove();
}

void LoginPanel::Build()
{
    _root->Style().Parse("max-width: 560px");
    _demoButton = AddButton(_root, "Demo Login", [this] { OnDemoLogin(); });
    _demoButton->SetName("demo-login");
    _anonymousButton = AddButton(_root, "Anonymous Login (App)", [this] { OnAnonymousLogin(); });
    _anonymousButton->SetName("anonymous-login");
    AddLabel(_root, "--- or ---", "margin: 4px 0 10px 0; color: #5b6270");

    const auto row = _root->Add().WithStyle("flex-direction: row; align-items: center");
    _codeField = row->Add<Toolkit::TextField>().WithName("code-field").WithStyle("flex-grow: 1; margin-right: 8px");
    _codeField->SetPlaceholder("Code");
    _codeField->SetMaxLength(6);
    _codeField->SetKeyboard(Toolkit::KeyboardKind::NumberPad);
    _codeButton = AddButton(row, "Login with Code", [this] { OnCodeLogin(); }, "margin-bottom: 0");
    _codeButton->SetName("code-login");

    _resultLabel = AddLabel(_root, "", "margin-top: 10px").WithName("login-result");

    const auto debugBox = _root->Add().WithStyle("margin-top: 20px; padding: 10px; background-color: rgb(38, 38, 38)");
    AddLabel(debugBox, "Debug: Device Info", "font-size: 10px; color: #a0a0a0; font-weight: bold");
    _debugInfoLabel =
        AddLabel(debugBox, "", "font-size: 9px; color: #a0a0a0; margin-top: 5px").WithName("login-debug-info");
}

void LoginPanel::OnDemoLogin()
{
    // The lambda holds its own copy of what Auth() returned and does not capture the panel.
    SignInAsync("Authenticating (demo)...", [auth = _platform->Auth()] {
        return auth->AuthenticateWithDemoAsync();
    }).Forget();
}

void LoginPanel::OnAnonymousLogin()
{
    SignInAsync("Authenticating (anonymous app)...", [auth = _platform->Auth()] {
        return auth->AuthenticateWithAppCredentialAsync();
    }).Forget();
}

void LoginPanel::OnCodeLogin()
{
    // Surrounding whitespace is removed first, so a blank field counts as empty and starts
    // nothing.
    const std::string code = Trim(_codeField->Value());
    if (code.empty())
        return;
    // Shows one asterisk per character: "123456" appears as "******", so the status line gives
    // away only the length.
    const std::string status = fmt::format("Authenticating (code: {})...", std::string(code.size(), '*'));
    SignInAsync(status, [auth = _platform->Auth(), code] { return auth->AuthenticateWithCodeAsync(code); }).Forget();
}

// Both parameters are taken by value, so the coroutine owns them while it is suspended.
Task<> LoginPanel::SignInAsync(std::string status, SignIn signIn)
{
    SetButtonsEnabled(false);
    SetStatus(status);
    const auto result = co_await signIn();
    // After removal neither the widgets nor the login callback are touched, even if the sign-in
    // succeeded.
    if (IsRemoved())
        co_return;
    if (!result.IsSuccess) {
        _resultLabel->SetText("FAILED: " + result.Error);
        // Only a failure enables the buttons again; after a success they stay disabled.
        SetButtonsEnabled(true);
        SetStatus("Ready");
        co_return;
    }
    ShowResult(result.Value);
    // The screen replaces this panel in the callback, and the status line is still to say that it is done.
    const auto onStatus = _onStatus;
    if (_onLoginSuccess)
        _onLoginSuccess(result.Value);
    if (onStatus)
        onStatus("Ready");
}

void LoginPanel::ShowResult(const AuthInfo& authInfo)
{
    // A missing session type leaves its line blank after the label, while a missing user or device
    // drops its whole line.
    std::string text = fmt::format("SessionType: {}\nAccessMode: {}",
                                   authInfo.SessionType ? EnumName(*authInfo.SessionType) : "", authInfo.AccessMode);
    if (authInfo.User)
        text += fmt::format("\nUser: {} {}", authInfo.User->FirstName, authInfo.User->LastName);
    if (authInfo.Device)
        text += fmt::format("\nDevice: {} (Mode: {})", authInfo.Device->Name, authInfo.Device->Registration);
    _resultLabel->SetText(text);
}

void LoginPanel::UpdateDebugInfo()
{
    const auto& devices = *_platform->Device();
    const std::string polling = devices.IsPolling() ? "Active" : "Inactive";
    const auto& device = devices.CurrentDevice();
    // The registration is read only once a device is known; without one, the polling state is
    // still shown.
    if (!device) {
        _debugInfoLabel->SetText("No device registered\nPolling: " + polling);
        return;
    }
    const auto registration = devices.CurrentRegistration();
    // The code itself stays out of sight: only whether there is one.
    const bool hasCode = registration && *registration != DeviceRegistration::Unregistered;
    // "Present" is worked out from the registration, not from a stored code: RegisteredGroup gives
    // "Present", while Unregistered or no registration gives "Absent".
    _debugInfoLabel->SetText(fmt::format(
        "Verification Code: {}\nDevice Registration: {}\nDevice ID: {}\nPolling: {}", hasCode ? "Present" : "Absent",
        registration ? EnumName(*registration) : "No device", device->Id.empty() ? "—" : device->Id, polling));
}

// The three buttons change together, so while one sign-in is awaited no other can be started from
// here. The code field stays editable, but OnCodeLogin has already copied its text.
void LoginPanel::SetButtonsEnabled(bool enabled)
{
    _demoButton->SetEnabled(enabled);
    _anonymousButton->SetEnabled(enabled);
    _codeButton->SetEnabled(enabled);
}

} // namespace ViviruZI::DevTools
