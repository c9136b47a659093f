#pragma once

#include "UI/Popups/Popup.h"

namespace ViviruZI::UI {

/// A popup in the plain style: a title, a few words, and buttons stacked beneath.
class MessagePopup : public Popup {
protected:
    MessagePopup(std::string title, Action onDismiss);

    /// Both report and close.
    Ref<Button> AddActionButton(std::string text, Color color, Action onAction);
    void AddCancelLink(const std::string& text, Action onCancel);
};

} // namespace ViviruZI::UI
