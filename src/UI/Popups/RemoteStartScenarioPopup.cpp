/*
 * Shows an optional notice, the scenario's card and the two answers. It sets no overlay tap, so a
 * tap beside it does nothing and the user has to start or decline.
 */
#include "UI/Popups/RemoteStartScenarioPopup.h"

#include "UI/Cards/ScenarioCard.h"

namespace ViviruZI::UI {

RemoteStartScenarioPopup::RemoteStartScenarioPopup(const RemoteStartScenarioPopupData& data, Action onStart,
                                                   Action onDecline, Action onDismiss)
    : MessagePopup(data.Title, std::move(onDismiss))
{
    if (!data.Notification.empty())
        AddPart<Label>(Container(), "body", data.Notification);
    Container()->Add(BuildCard(data));
    AddActionButton(data.StartText, data.StartColor, std::move(onStart));
    AddCancelLink(data.DeclineText, std::move(onDecline));
}

Ref<> RemoteStartScenarioPopup::BuildCard(const RemoteStartScenarioPopupData& data)
{
    const auto card = Make<ScenarioCard>(FormFactor::Phone);
    card->Bind({.Title = data.ScenarioTitle,
                .Thumbnail = data.Thumbnail,
                .ClientLogo = data.ClientLogo,
                .Rating = data.Rating});
    // The card is only a preview. Its parts are switched off after `Bind`, so that whatever that
    // adds is covered too.
    for (const Ref<>& part : card->FindAll())
        part->SetPickable(false);
    return card;
}

} // namespace ViviruZI::UI
