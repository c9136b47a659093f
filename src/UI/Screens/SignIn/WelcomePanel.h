#pragma once

#include "UI/Screens/ScreenPanel.h"

namespace ViviruZI::UI {

/// The first screen: the cover and logo, with the ways in.
class WelcomePanel : public ScreenPanel {
public:
    /// Without `onDemo` there is no demo button.
    WelcomePanel(const Template& layout, Action onSignIn, Action onDemo, Action onSettings);

    void Configure(const Picture& coverImage, const Picture& logoImage);
    void HideAllButtons();
    /// Adds a notice that the first start needs a connection. It stays.
    void ShowOfflineNotification();
    /// Sign-in and demo; the settings stay within reach.
    void SetNetworkButtonsEnabled(bool enabled);
    /// Says why the platform does not answer, with a button to try again; replaces what it said before.
    void ShowConnectionProblem(const std::string& text, Action onTryAgain);
    void HideConnectionProblem();
    /// The button waits while a new try runs.
    void SetTryingAgain(bool trying);

private:
    Ref<> _connectionProblem;
    Ref<Button> _tryAgain;
    Ref<Button> _signIn;
    Ref<Button> _demo;
    Ref<Button> _settings;
};

} // namespace ViviruZI::UI
