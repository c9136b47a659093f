/*
 * Adds an optional body, one coloured button and an optional cancel link to the titled message,
 * from top to bottom in the order of the calls.
 */
#include "UI/Popups/ConfirmPopup.h"

#include "UI/Utils/ButtonHover.h"

namespace ViviruZI::UI {

ConfirmPopup::ConfirmPopup(const ConfirmPopupData& data, Action onConfirm, Action onCancel, Action onDismiss)
    : MessagePopup(data.Title, std::move(onDismiss))
{
    Container()->Get(".confirm-popup__title")->SetClass("confirm-popup__title--left", data.LeftAlignText);
    if (const auto body = AddParagraph(Container(), "body", data.Body))
        body->SetClass("confirm-popup__body--left", data.LeftAlignText);

    ButtonHover::ApplyDarken(AddActionButton(data.ActionText, data.ActionColor, std::move(onConfirm)),
                             data.ActionColor);
    // `onCancel` is copied here because the overlay tap below needs it too, link or no link.
    if (!data.CancelText.empty())
        AddCancelLink(data.CancelText, onCancel);
    OnOverlayTap(Closing(std::move(onCancel)));
}

} // namespace ViviruZI::UI
