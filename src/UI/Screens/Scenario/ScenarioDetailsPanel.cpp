/*
 * Builds the scenario details from a template and spreads data, settings and download state over
 * its elements. The constructor wires the elements where the template has them and then, except on
 * a phone, moves them into a card, on which the exit and the headset's scroll buttons depend.
 * `SetData` fills in the content, while the state of the download goes through separate setters to
 * the download controls. Those hold references to the same elements, so the rearrangement does not
 * concern them.
 */
#include "UI/Screens/Scenario/ScenarioDetailsPanel.h"

#include "Core/Async/Waits.h"
#include "Localization/L.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Components/StarRating.h"
#include "UI/Utils/DragScrollManipulator.h"
#include "UI/Utils/PictureSlot.h"
#include "UI/Utils/RichTextHelper.h"
#include "UI/Utils/ScrollPaging.h"
#include "UI/Utils/TextDirection.h"
#include "UI/Utils/UiGradientRamp.h"
#include "Utils/VideoDecoderCapability.h"

namespace ViviruZI::UI {

namespace {

constexpr auto EntranceDelay = 50ms;
constexpr auto ExitDuration = 170ms;

} // namespace

// The order counts. The base must have built the template before `_download` looks up its elements
// in it, and the card must exist before `SetUpScrolling` places the headset's buttons beside it.
ScenarioDetailsPanel::ScenarioDetailsPanel(const Template& layout, Actions actions, FormFactor form)
    : ScreenPanel(layout),
      _form(form),
      _isQualityAllowed(form != FormFactor::VR && !Utils::VideoDecoderCapability::ShouldForceNormalQuality()),
      _download(Root())
{
    UiGradientRamp::ConvertIn(Root());
    WireButtons(actions);
    // `SetData` applies this permission again and also hides the button for a roleplay.
    Get("#quality-btn")->SetDisplayed(_isQualityAllowed);

    SetText("#voice-control-title", L::ScenarioDetails_Title_VoiceControl());
    SetText("#voice-control-desc", L::ScenarioDetails_Message_VoiceControl());
    _voiceSwitch = Get("#voice-control-header")->Add<ToggleSwitch>("", "", false, actions.OnVoiceToggle);
    _voiceSwitch->AddClass("voice-control-card__toggle");

    if (form != FormFactor::Phone)
        RestructureAsCard();
    if (form == FormFactor::Tablet) {
        // Clicks on elements inside the backdrop arrive here too. The target equals the current
        // target when the backdrop itself was hit, so a tap within the card does not close it.
        Get("#scenario-details-root")->On<ClickEvent>([onClose = actions.OnClose](const ClickEvent& event) {
            if (event.Target == event.CurrentTarget)
                Notify(onClose);
        });
    }
    SetUpScrolling();
}

void ScenarioDetailsPanel::WireButtons(const Actions& actions)
{
    OnClick("#close-button", actions.OnClose);
    OnClick("#download-btn", actions.OnDownload);
    OnClick("#delete-btn", actions.OnDelete);
    OnClick("#quality-btn", actions.OnQualitySettings);
    OnClick("#language-btn", actions.OnLanguageSettings);
    OnClick("#ai-notice-link", actions.OnAiLearnMore);
    OnClick("#play-btn", actions.OnPlayOnAnotherDevice);
    // The cancel control is a label, so `OnClick`, which looks for a `Button`, cannot serve it,
    // and it gets its own click handler.
    SetText("#cancel-label", RichTextHelper::Underline(L::CourseDetails_Button_CancelDownload()))
        ->On<ClickEvent>([onCancel = actions.OnCancelDownload] { Notify(onCancel); });

    SetText("#queued-waiting-label", L::ScenarioDetails_Message_WaitingForDownload());
    SetText(".scenario-details__delete-label", L::ScenarioDetails_Button_DeleteConfirmation());
    SetText(".scenario-details__play-label", L::ScenarioDetails_Button_PlayOnAnotherDevice());
}

// Moves the template's elements to new parents instead of creating them anew, so the handlers from
// `WireButtons` and the references in `_download` stay in force.
void ScenarioDetailsPanel::RestructureAsCard()
{
    const Ref<> backdrop = Get("#scenario-details-root").WithClass("scenario-details--card");
    _card = backdrop->Add().WithClass("scenario-details__content-card");
    _card->Add(Get("#top-group"));

    const Ref<> bottomRow = _card->Add().WithClass("scenario-details__bottom-row");
    const Ref<> left = bottomRow->Add().WithClass("scenario-details__left-area");
    // The order of these names becomes the order of the children in the left area.
    for (const char* part : {"#title-label", "#stars-container", "#roleplay-meta", "#scroll-area"})
        left->Add(Get(part));

    const Ref<> right = bottomRow->Add().WithClass("scenario-details__right-area");
    const Ref<> bottomGroup = Get("#bottom-group");
    for (const Ref<>& control : bottomGroup->Children())
        right->Add(control);
    // The group's controls now belong to the right area. From here on a lookup of `#bottom-group`
    // in this panel would throw.
    bottomGroup->Detach();

    _card->Add(Get("#close-button"));
    SetText(".scenario-details__close-icon", Toolkit::Icons::Close);
    // The class follows 50 ms later so that the card first stands without it and there is a change
    // to animate. The handle is kept because a dismissal may have to cancel it.
    _entrance = backdrop->After(EntranceDelay, [this] { SetCardClass("--visible", true); });
}

// With `--visible` the backdrop gets `scenario-details-root--visible` and the card
// `scenario-details__content-card--visible`. It needs `_card`, so it must not be called on a
// phone.
void ScenarioDetailsPanel::SetCardClass(const std::string& modifier, bool present)
{
    Get("#scenario-details-root")->SetClass("scenario-details-root" + modifier, present);
    _card->SetClass("scenario-details__content-card" + modifier, present);
}

void ScenarioDetailsPanel::SetUpScrolling()
{
    const auto scroll = Get<ScrollView>("#scroll-area");
    const auto addShade = [&](const std::string& name) {
        return scroll->Viewport()->Add().WithName(name).WithClass("scenario-details__" + name).Unpickable();
    };
    // The updater captures the scroll view and the two shades, not the panel, so it can be handed
    // to several handlers by copy.
    const auto updateShades = [scroll, top = addShade("scroll-gradient-top"),
                               bottom = addShade("scroll-gradient-bottom")] {
        // At offset 0 the top shade is transparent. The bottom one depends on whether there is
        // anything to scroll, not on the position.
        top->Style().SetOpacity(scroll->Offset() > 0 ? 1 : 0);
        bottom->SetDisplayed(scroll->MaxOffset() > 0);
    };
    scroll->OnScroll([updateShades](float) { updateShades(); });
    // The room to scroll follows from both heights, so a resized viewport and a longer description
    // each have to trigger the update.
    scroll->Viewport()->On<GeometryChangedEvent>(updateShades);
    scroll->Content()->On<GeometryChangedEvent>(updateShades);
    updateShades();

    if (_form != FormFactor::VR)
        return;
    scroll->AddClass("vr-pick-clip");
    scroll->AddManipulator<DragScrollManipulator>();
    _scrollButtons = Make<VRScrollButtons>([scroll](float direction) {
        // One press moves by half a viewport: with a height of 400, a direction of 1 adds 200 to
        // the offset and -1 takes 200 away.
        ScrollPaging::AnimateScrollTo(scroll, scroll->Offset() + scroll->Viewport()->Height() * direction / 2);
    });
    _scrollButtons->Follow(scroll);
    // `_card` is set here, since the constructor restructures for every form but the phone.
    _scrollButtons->PositionNextTo(Root(), _card);
}

void ScenarioDetailsPanel::SetData(const ScenarioDetailsData& data)
{
    ShowPicture(Get("#thumbnail"), data.Thumbnail);
    ShowPicture(Get("#client-logo-img"), data.ClientLogo);
    TextDirection::SetText(Get<Label>("#client-name"), data.ClientName);
    TextDirection::SetText(Get<Label>("#title-label"), data.Title);
    TextDirection::SetParagraph(Get<Label>("#description-label"), data.Description);
    // The title alone decides the direction of the whole group, whatever script the client's name
    // uses.
    Get("#top-group")->SetClass("scenario-details__top-group--rtl", TextDirection::IsRTL(data.Title));
    ShowTags(data);
    StarRating::Show(Get("#stars-container"), "scenario-details__star", data.Rating);
    ShowRoleplayFacts(data);
    SetNotification(data.NotificationText);

    _download.SetSize(data.DownloadSize);
    // This sets the visibility without asking for the state. A later `SetDownloadState` decides
    // again, with this value as the permission.
    _download.ShowDelete(data.ShowDeleteDownload);
    // On a headset the button stays hidden whatever the data ask for.
    Get("#play-btn")->SetDisplayed(data.ShowPlayOnAnotherDevice && _form != FormFactor::VR);
    Get("#quality-btn")->SetDisplayed(_isQualityAllowed && !data.IsRoleplay);
    Get("#additional-buttons")->SetDisplayed(true);
}

void ScenarioDetailsPanel::ShowTags(const ScenarioDetailsData& data)
{
    const Ref<> frame = Get("#tags-frame");
    // Returns the tag so that the caller can add a class, as the roleplay tag below does.
    const auto addTag = [&](std::string text) {
        const Ref<> tag = frame->Add().WithClass("scenario-details__tag");
        tag->Add<Label>(std::move(text)).WithClass("scenario-details__tag-label");
        return tag;
    };

    // Without this, a second `SetData` would append its tags to those of the first.
    frame->Clear();
    for (const std::string& text : data.Tags)
        addTag(text);
    if (data.IsRoleplay)
        addTag(L::ScenarioDetails_Label_RoleplayTag())->AddClass("scenario-details__tag--ai");
    // The roleplay tag counts as well, so a roleplay without other tags still shows the frame.
    frame->SetDisplayed(frame->ChildCount() > 0);
}

void ScenarioDetailsPanel::ShowRoleplayFacts(const ScenarioDetailsData& data)
{
    Get("#roleplay-meta")->SetDisplayed(data.IsRoleplay);
    // The duration can be missing on its own; the microphone label is set regardless.
    Get("#meta-duration")->SetDisplayed(!data.RoleplayDuration.empty());
    SetText("#meta-duration-label", data.RoleplayDuration);
    SetText("#meta-microphone-label", L::ScenarioDetails_Label_MicrophoneRequired());
    Get("#ai-notice")->SetDisplayed(data.IsRoleplay);
    SetText("#ai-notice-label", RichTextHelper::Paragraph(RichTextHelper::KeepUnderlinedTogether(
                                    L::ScenarioDetails_Message_RoleplayNotice())));
}

void ScenarioDetailsPanel::SetQualityLabel(std::string text)
{
    SetText(".scenario-details__quality-label", std::move(text));
}

void ScenarioDetailsPanel::SetLanguage(std::string displayName, bool visible)
{
    // The name is tested before it is moved from in the next statement, since a moved-from string
    // has no dependable content.
    Get("#language-row")->SetDisplayed(visible && !displayName.empty());
    SetText("#language-label", std::move(displayName));
}

void ScenarioDetailsPanel::SetVoiceControl(bool visible, bool enabled)
{
    Get("#voice-control-card")->SetDisplayed(visible);
    _voiceSwitch->SetValue(enabled);
}

void ScenarioDetailsPanel::SetNotification(std::string text)
{
    // As with the language, the test must come before the move.
    Get("#notification")->SetDisplayed(!text.empty());
    SetText("#notification-label", std::move(text));
}

void ScenarioDetailsPanel::SetDownloadSize(const std::string& text)
{
    // An empty text becomes no value, so the label goes blank instead of showing a separator dot
    // with nothing after it.
    _download.SetSize(text.empty() ? std::nullopt : std::optional(text));
}

Task<> ScenarioDetailsPanel::DismissAsync()
{
    if (!_card)
        return CompletedTask();

    // Otherwise a dismissal within the first 50 ms would see the entrance timer put the visible
    // class back during the exit.
    _entrance.Cancel();
    SetCardClass("--dismiss", true);
    SetCardClass("--visible", false);
    // The task ends with this fixed delay, not with a signal from the animation, so the duration
    // has to be kept in step with the style sheet. Nothing here takes the panel off the screen.
    return Delay(ExitDuration);
}

} // namespace ViviruZI::UI
