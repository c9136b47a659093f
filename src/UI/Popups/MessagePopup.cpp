/*
 * Supplies the title, action button and cancel link that derived popups stack in the order they
 * call for them. Both buttons answer through `Closing`, so the first click settles the popup.
 */
#include "UI/Popups/MessagePopup.h"

#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::UI {

// Derived popups share this block, so their own parts get "confirm-popup__" classes too.
MessagePopup::MessagePopup(std::string title, Action onDismiss) : Popup("confirm-popup", std::move(onDismiss))
{
    AddPart<Label>(Container(), "title", std::move(title));
}

Ref<Button> MessagePopup::AddActionButton(std::string text, Color color, Action onAction)
{
    const auto button = AddPart<Button>(Container(), "action-btn", "", Closing(std::move(onAction)));
    button->Style().SetBackgroundColor(color);
    AddPart<Label>(button, "action-label", std::move(text));
    return button;
}

void MessagePopup::AddCancelLink(const std::string& text, Action onCancel)
{
    const auto button = AddPart<Button>(Container(), "cancel-btn", "", Closing(std::move(onCancel)));
    AddPart<Label>(button, "cancel-label", RichTextHelper::Underline(text));
}

} // namespace ViviruZI::UI
