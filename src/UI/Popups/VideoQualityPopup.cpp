/*
 * Offers two qualities and makes a switch to High pass a video test first. Two views share the
 * container: `Done` on the selection view either closes with the choice or cross-fades to the
 * test, and `AnswerTest` closes or fades back. `ShowConfirmOnly` opens on the test directly.
 * `_isSwitching` spans each fade and holds off choices, Done and answers, but a tap beside the
 * popup still cancels.
 */
#include "UI/Popups/VideoQualityPopup.h"

#include "Localization/L.h"
#include "UI/Components/SelectableItem.h"
#include "UI/Utils/PictureSlot.h"

namespace ViviruZI::UI {

namespace {

/// The duration of the views' opacity transition in the sheet.
constexpr auto FadeDuration = 150ms;
// Lets the incoming view stand displayed at zero opacity for a moment before it starts to fade in.
constexpr auto FadePause = 50ms;

} // namespace

VideoQualityPopup::VideoQualityPopup(const VideoQualityPopupData& data, Actions actions)
    : Popup("vq-popup", actions.OnDismiss),
      _actions(std::move(actions)),
      _originalQuality(data.CurrentQuality),
      _selectedQuality(data.CurrentQuality)
{
    BuildSelectionView(data);
    BuildConfirmView();
    // Needs the check circles of both options, so the selection view has to be built by now.
    // `Select` notifies no one, which suits a starting value that the user did not pick.
    Select(data.CurrentQuality);
    const auto& current = data.CurrentQuality == VideoQuality::High ? _highCheck : _mediumCheck;
    FocusOnOpening(current->Closest(".vq-popup__option-wrapper"));
    OnOverlayTap(Closing(_actions.OnCancel));
}

void VideoQualityPopup::BuildSelectionView(const VideoQualityPopupData& data)
{
    _selectionView = AddPart(Container(), "view");
    // The arrows go between Done and the two choices.
    _selectionView->SetKeyList(true);
    AddHeader(_selectionView, "header", L::VideoQualityPopup_Title(), "done", L::VideoQualityPopup_Button_Done(),
              [this] { Done(); });
    AddSpacer(_selectionView, 16);
    _highCheck = AddOption(data.HighOption, VideoQuality::High);
    _mediumCheck = AddOption(data.MediumOption, VideoQuality::Medium);
    if (!data.SettingsCardText.empty())
        AddParagraph(AddPart(_selectionView, "settings-card"), "settings-card-text", data.SettingsCardText);
    AddSpacer(_selectionView, 16);
    if (!data.FooterText.empty())
        AddPart<Label>(_selectionView, "footer", data.FooterText);
}

Ref<> VideoQualityPopup::AddOption(const VideoQualityOption& option, VideoQuality quality)
{
    const Ref<> wrapper = AddPart(_selectionView, "option-wrapper");
    // The whole wrapper takes the click; the circle that this method returns only shows the state.
    wrapper->AddManipulator<Toolkit::Clickable>([this, quality] {
        if (_isSwitching)
            return;
        Select(quality);
        Notify(_actions.OnSelectionChanged);
    });

    const Ref<> header = AddPart(wrapper, "sub-header");
    const Ref<> titleRow = AddPart(header, "subtitle-row");
    AddPart<Label>(titleRow, "option-title", option.Title);
    if (!option.Size.empty())
        AddPart<Label>(titleRow, "option-size", "· " + option.Size);
    if (!option.Tag.empty())
        AddPart<Label>(AddPart(titleRow, "option-tag"), "option-tag-label", option.Tag);
    AddParagraph(wrapper, "option-desc", option.Description);
    return AddPart(header, "right-group")->Add(SelectableItem::MakeCheckCircle());
}

void VideoQualityPopup::BuildConfirmView()
{
    _confirmView = AddPart(Container(), "view");
    _confirmView->SetDisplayed(false);
    AddPart<Label>(_confirmView, "title", L::VideoQualityPopup_Title());
    AddPart<Label>(_confirmView, "confirm-subtitle", L::VideoQualityPopup_Title_VideoTestSubtitle());
    AddParagraph(_confirmView, "confirm-desc", L::VideoQualityPopup_Message_VideoTestDescription());
    _videoContainer = AddPart(_confirmView, "video-container");

    const Ref<> row = AddPart(AddPart(_confirmView, "btn-group"), "btn-row");
    // This lambda is used only within the method, but the click handlers outlive it, so they copy
    // `seesClip`.
    const auto addAnswer = [&](const char* name, std::string text, bool seesClip) {
        const auto button = AddPart<Button>(row, "confirm-btn", "", [this, seesClip] { AnswerTest(seesClip); });
        AddPart<Label>(button.WithName(name), "confirm-btn-label", std::move(text));
    };
    addAnswer("video-test-no", L::VideoQualityPopup_Button_VideoTestNo(), false);
    addAnswer("video-test-yes", L::VideoQualityPopup_Button_VideoTestYes(), true);
}

void VideoQualityPopup::ShowConfirmOnly(const Ref<>& parent, float safeAreaBottom)
{
    // `OnEntered` reads this after `Show`, and `AnswerTest` reads it to close on a no, where it
    // would otherwise go back to the selection view.
    _confirmOnly = true;
    _selectionView->SetDisplayed(false);
    _confirmView->SetDisplayed(true);
    Show(parent, safeAreaBottom);
}

void VideoQualityPopup::OnEntered()
{
    // When the popup opens on the selection view, the same callback comes from the cross-fade in
    // `Done` instead.
    if (_confirmOnly)
        Notify(_actions.OnShowConfirmView);
}

void VideoQualityPopup::SetVideoTexture(const Picture& texture)
{
    ShowPicture(_videoContainer, texture);
}

void VideoQualityPopup::Select(VideoQuality quality)
{
    _selectedQuality = quality;
    _highCheck->SetClass("selectable-item__circle--selected", quality == VideoQuality::High);
    _mediumCheck->SetClass("selectable-item__circle--selected", quality == VideoQuality::Medium);
}

void VideoQualityPopup::Done()
{
    if (_isSwitching)
        return;

    // Only a move up to High is tested: Medium to High fades to the test, while High kept as it
    // was, or a pick of Medium, closes and reports. A failed test leaves `_originalQuality` alone,
    // so picking High again leads to the test again.
    if (_selectedQuality == VideoQuality::High && _originalQuality != VideoQuality::High)
        CrossFade(_selectionView, _confirmView, _actions.OnShowConfirmView);
    else
        Close([this] { Notify(_actions.OnDone, _selectedQuality); });
}

void VideoQualityPopup::AnswerTest(bool seesClip)
{
    if (_isSwitching)
        return;

    // A yes reports true and then High as the final choice. A no in confirm-only mode reports
    // false and closes without `OnDone`.
    if (seesClip || _confirmOnly) {
        return Close([this, seesClip] {
            Notify(_actions.OnConfirm4K, seesClip);
            if (seesClip)
                Notify(_actions.OnDone, VideoQuality::High);
        });
    }
    CrossFade(_confirmView, _selectionView, {});
    // Marked while the selection view is still hidden, so it comes back with Medium ticked.
    Select(VideoQuality::Medium);
    Notify(_actions.OnConfirm4K, false);
}

void VideoQualityPopup::CrossFade(const Ref<>& from, const Ref<>& to, Action onShown)
{
    _isSwitching = true;
    from->Style().SetOpacity(0);
    to->Style().SetOpacity(0);
    // At 150 ms the views swap while both are set transparent; at 200 ms the new one starts to
    // fade in and input opens again. The steps hold copies of the `Ref`s, since the parameters are
    // gone by then. If the popup closes in between, the remaining steps are dropped.
    Later(FadeDuration, [=] {
        from->SetDisplayed(false);
        to->SetDisplayed(true);
    });
    Later(FadeDuration + FadePause, [this, to, onShown = std::move(onShown)] {
        _isSwitching = false;
        to->Style().SetOpacity(1);
        Notify(onShown);
    });
}

} // namespace ViviruZI::UI
