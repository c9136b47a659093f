#pragma once

#include "TestPanel.h"

#include "Core/Async/Task.h"
#include "Core/Subscription.h"
#include "Data/Result.h"
#include "Platform/Records/AuthInfo.h"

namespace ViviruZI::DevTools {

/// The sign-in roads that need no shared device: the demo account, the application's credential and a code, with
/// what the device service knows of this device underneath.
class LoginPanel : public TestPanel, public std::enable_shared_from_this<LoginPanel> {
public:
    using LoginCallback = std::function<void(const Platform::AuthInfo&)>;

    LoginPanel(std::shared_ptr<Platform::PlatformClient> platform, const Ref<>& parent, LoginCallback onLoginSuccess,
               StatusCallback onStatus);

    void Remove() override;
    void UpdateDebugInfo();

private:
    void Build();
    void OnDemoLogin();
    void OnAnonymousLogin();
    void OnCodeLogin();
    /// Starts one of the sign-ins.
    using SignIn = std::function<Task<Result<Platform::AuthInfo>>()>;

    Task<> SignInAsync(std::string status, SignIn signIn);
    void ShowResult(const Platform::AuthInfo& authInfo);
    void SetButtonsEnabled(bool enabled);

    LoginCallback _onLoginSuccess;
    Ref<Button> _demoButton;
    Ref<Button> _anonymousButton;
    Ref<Toolkit::TextField> _codeField;
    Ref<Button> _codeButton;
    Ref<Label> _resultLabel;
    Ref<Label> _debugInfoLabel;
    Subscriptions _deviceEvents;
};

} // namespace ViviruZI::DevTools
