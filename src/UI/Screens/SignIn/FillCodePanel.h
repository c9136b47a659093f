#pragma once

#include "UI/Screens/StandardPanel.h"

#include <chrono>
#include <vector>

namespace ViviruZI::UI {

/// Entry of the six-digit sign-in code. The boxes only display it: the code lives in one invisible field over them,
/// so that typing, pasting and deleting act on a single value. A headset gets a numpad in place of the keyboard.
class FillCodePanel : public StandardPanel {
public:
    FillCodePanel(const Template& layout, TextCallback onSignIn, Action onNoCode, Action onBack,
                  Action onDigitEntered = {});

    /// Nothing but digits, at most six.
    const std::string& GetCode() const { return _input->Value(); }
    /// Starts over, with the keyboard open.
    void ClearCode();
    void SetNetworkEnabled(bool enabled);

    /// Replaces the notice that is showing, and its time: it stays up for as long as it takes to read it.
    void ShowNotification(std::string message);
    void HideNotification();

private:
    void AddHiddenInput();
    void AddNumpad();
    void OnCodeChanged();
    void ShowCode();
    void MarkActiveBox(bool marked);
    void UpdateSignInButton();

    Action _onDigitEntered;
    std::vector<Ref<TextField>> _boxes;
    Ref<TextField> _input;
    Ref<Button> _signIn;
    Ref<> _notification;
    Ref<Label> _notificationLabel;
    ScheduledItem _pendingHide;
    std::size_t _lastDigitCount = 0;
    bool _isOffline = false;
};

} // namespace ViviruZI::UI
