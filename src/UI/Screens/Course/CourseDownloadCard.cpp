/*
 * Builds the card's elements once and refills them on each `Bind`. The button is wired once too
 * and reads `_isDownloading` at the click, so it reports the state of the last bind.
 */
#include "UI/Screens/Course/CourseDownloadCard.h"

#include "UI/Utils/TextDirection.h"

namespace ViviruZI::UI {

CourseDownloadCard::CourseDownloadCard(Callback<bool> onButton)
{
    SetName("dl-card");
    AddClass("course-details__dl-card");
    _description = Add<Label>().WithName("dl-card-description").WithClass("course-details__dl-card-description");
    _buttonRow = Add().WithClass("course-details__dl-card-btn-row");
    _button = _buttonRow->Add<Button>().WithName("dl-card-btn").WithClass("course-details__dl-card-btn");
    _buttonLabel = _button->Add<Label>().WithName("dl-card-btn-label").WithClass("course-details__dl-card-btn-label");
    _button->OnClick([this, onButton = std::move(onButton)] { Notify(onButton, _isDownloading); });
}

void CourseDownloadCard::Bind(const CourseDownloadCardData& card, bool isHiding)
{
    _isDownloading = card.IsDownloading;
    SetClass("course-details__dl-card--notification", card.IsNotification);
    TextDirection::SetParagraph(_description, card.Description);
    _buttonRow->SetDisplayed(!card.IsNotification);
    _buttonLabel->SetText(card.ButtonLabel);
    _button->SetClass("course-details__dl-card-btn--cancel", card.IsDownloading);
    _button->SetClass("course-details__dl-card-btn--download", !card.IsDownloading);
    // Disabled while it fades, so that its button can no longer be pressed.
    SetEnabled(!isHiding);

    // The class comes a tick later, because an element that has just been added does not transition.
    _startHiding.Cancel();
    // Each bind starts without the class, so a card that faded before shows fully again; the
    // cancel above keeps an earlier bind's pending tick from hiding it.
    RemoveClass("course-details__dl-card--hiding");
    if (isHiding)
        _startHiding = NextTick([this] { AddClass("course-details__dl-card--hiding"); });
}

} // namespace ViviruZI::UI
