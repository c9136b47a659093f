/*
 * Shows one course as a virtual list whose rows are rebuilt from `_course` whenever the data, the
 * tab, the download card or the available width changes. The constructor registers how each type
 * of row is made, sized and bound; `SetCourseData` stores the course, and `RebuildItemList` then
 * decides which rows appear and in what order. Several binders read `_course` directly, so no rows
 * are listed until a course is set. Flat screens have the client, title and tabs as rows under a
 * fading header, whereas a headset has them in the layout and lists only the content.
 */
#include "UI/Screens/Course/CourseDetailsPanel.h"

#include "Localization/L.h"
#include "UI/Cards/CardRows.h"
#include "UI/Cards/ScenarioCard.h"
#include "UI/Screens/Course/CourseDownloadCard.h"
#include "UI/Utils/RichTextHelper.h"
#include "UI/Utils/TextDirection.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::UI {

namespace {

constexpr Log::Category Owner = Logs::CourseDetailsPanel;
constexpr float ClientRowHeight = 60;
constexpr float TitleHeight = 46;
constexpr float SubtitleHeight = 33;
constexpr float StorageNoticeHeight = 104;
/// The description's padding and margin.
constexpr float DescriptionSpacing = 16;
constexpr auto CardHideDuration = 350ms;

/// Stores a loaded picture in a field of the course, so that the next bind has it at once.
Callback<Picture> KeepIn(const std::shared_ptr<CourseDetailsData>& course, Picture& field)
{
    // The pointer aims at the field but shares ownership of the whole course, so a picture that
    // arrives after another course was set still lands in memory that exists.
    return [kept = std::shared_ptr<Picture>(course, &field)](Picture picture) { *kept = std::move(picture); };
}

VirtualScrollView::MakeFunction LabelMaker(const char* name, const char* classes)
{
    return [=] { return Make<Label>().WithName(name).WithClass(classes); };
}

void BindAuthoredText(const Ref<>& label, const std::any& text)
{
    // The item must carry a `std::string`; `any_cast` throws on anything else, including the
    // `const char*` of a string literal.
    TextDirection::SetText(label.As<Label>(), std::any_cast<std::string>(text));
}

} // namespace

CourseDetailsPanel::CourseDetailsPanel(const Template& layout, Actions actions, FormFactor form)
    : ListPanel(layout, form), _actions(std::move(actions))
{
    OnClick("#back-button", _actions.OnBack);
    RegisterHeadRows();
    RegisterAboutRows();
    RegisterCards();
    // A flat screen gets the fading header instead. Its threshold of 106 (60 + 46) is the height
    // of the client row and the title, the rows above the tabs.
    if (IsVR())
        WireVRControls();
    else
        _header.emplace(Get("#course-details-header"), _list.Root(), "course-details__shadow-line--visible",
                        ClientRowHeight + TitleHeight);
}

void CourseDetailsPanel::WireVRControls()
{
    TabStrip::WireBottomBar(Root(), Tabs());
    OnClick("#vr-cd-download-btn", [this] { OnDownloadButton(_isCourseDownloading); });
    _clientLogo.emplace(Get("#vr-cd-logo-img"));
    AddScrollShades("vr-cd-scroll-gradient");
}

std::vector<TabStrip::Tab> CourseDetailsPanel::Tabs()
{
    return {{"tab-scenarios", L::CourseDetails_Button_ScenariosTab(),
             [this] { SetActiveTab(CourseDetailsTab::Scenarios, true); }},
            {"tab-about", L::CourseDetails_Button_AboutTab(), [this] { SetActiveTab(CourseDetailsTab::About, true); }}};
}

void CourseDetailsPanel::RegisterHeadRows()
{
    _list.RegisterItemType(
        "client-row", ClientRowHeight, [this] { return MakeClientRow(); },
        [this](const Ref<>& row, const std::any&) {
            TextDirection::SetText(row->Get<Label>("#client-name"), _course->ClientName);
            LoadClientLogo();
        });
    _list.RegisterItemType("title", TitleHeight, LabelMaker("title-label", "course-details__title"),
                           [this](const Ref<>& label, const std::any&) { BindTitle(label.As<Label>()); });
    _list.RegisterItemType(
        "tabs", TabStrip::RowHeight, [this] { return TabStrip::MakeRow(Tabs()); },
        [this](const Ref<>& row, const std::any&) { UpdateTabs(row); });

    _list.RegisterItemType(
        "course-download-card", CourseDownloadCard::RowHeight,
        [this] { return Make<CourseDownloadCard>([this](bool isDownloading) { OnDownloadButton(isDownloading); }); },
        [this](const Ref<>& card, const std::any&) {
            // `_shownCard` still holds the old content when the course no longer has a card, and
            // that difference marks the row as hiding. The dereference relies on `RebuildItemList`
            // listing this row only while `_shownCard` is set.
            card.As<CourseDownloadCard>()->Bind(*_shownCard, !_course->CourseDownloadCard);
        });
    _list.RegisterItemType(
        "vr-storage-notice", StorageNoticeHeight,
        [] {
            const Ref<> notice = Make().WithClass("vr-cd-storage-notice");
            notice->Add<Label>().WithName("vr-cd-storage-notice-label").WithClass("vr-cd-storage-notice__label");
            return notice;
        },
        [](const Ref<>& notice, const std::any& text) { BindAuthoredText(notice->ChildAt(0), text); });
}

/// The row's height is fixed, so a title that is too long for one line gets two smaller ones.
void CourseDetailsPanel::BindTitle(const Ref<Label>& label) const
{
    constexpr std::string_view LongClass = "course-details__title--long";

    TextDirection::SetText(label, _course->Title);
    // Taken off before measuring, because a label that already has the class would be measured at
    // its smaller size and could lose it again.
    label->RemoveClass(LongClass);
    label->SetClass(LongClass, label->MeasureText(_course->Title).x > _measureLabel->Width());
}

Ref<> CourseDetailsPanel::MakeClientRow()
{
    const Ref<> row = Make().WithClass("course-details__client-row");
    const Ref<> logoFrame = row->Add().WithClass("course-details__client-logo");
    // `LoadClientLogo` fills the slot made last, so a row made anew has to replace the slot of the
    // one before.
    _clientLogo.emplace(
        logoFrame->Add().WithName("client-logo").WithClass("client-logo course-details__client-logo-img"));
    row->Add<Label>().WithName("client-name").WithClass("course-details__client-name");
    return row;
}

void CourseDetailsPanel::RegisterAboutRows()
{
    _list.RegisterItemType("subtitle", SubtitleHeight, LabelMaker("subtitle-label", "course-details__subtitle"),
                           BindAuthoredText);
    // Row and label take their height from the same function, and the label leaves out the 16 of
    // spacing that the row includes.
    _list.RegisterItemType(
        "description", [this](const std::any&) { return DescriptionHeight(); },
        LabelMaker("desc-label", "course-details__description"),
        [this](const Ref<>& label, const std::any&) {
            TextDirection::SetParagraph(label.As<Label>(), _course->AboutDescription);
            label->Style().SetHeight(DescriptionHeight() - DescriptionSpacing);
        });

    _measureLabel = _list.Root()->Viewport()->Add<Label>().WithClass("course-details__measure").Unpickable();
    _measureLabel->On<GeometryChangedEvent>([this](const GeometryChangedEvent& event) {
        // How the title and the description break into lines depends on the width alone, so a
        // change of height does not rebuild the list.
        if (event.New.Width != event.Old.Width)
            RebuildItemList();
    });
}

float CourseDetailsPanel::DescriptionHeight() const
{
    // Without a width there is nothing to measure against, and the height is just the spacing
    // until the width changes and the list is rebuilt. A text that measures 120.3 is rounded up to
    // 121, so that its last line is not cut, which makes the row 137.
    const float width = _measureLabel->Width();
    const std::string text = RichTextHelper::Paragraph(_course->AboutDescription);
    return DescriptionSpacing + (width > 0 ? std::ceil(_measureLabel->MeasureText(text, width).y) : 0);
}

void CourseDetailsPanel::RegisterCards()
{
    CardRows::Register(
        _list, CardKind::Scenario, _form, [this] { return Make<ScenarioCard>(_form, _actions.OnScenarioClicked); },
        [this](const Ref<>& card, std::size_t index) {
            // The picture callbacks keep pointers into this element, so its fields may change, but
            // `Scenarios` must not grow, shrink or be reordered while the course is in use.
            ScenarioCardData& scenario = _course->Scenarios[index];
            card.As<ScenarioCard>()->Bind(scenario,
                                          {ImageLoader, ClientLogoLoader, Owner, KeepIn(_course, scenario.Thumbnail),
                                           KeepIn(_course, scenario.ClientLogo)});
        });
}

void CourseDetailsPanel::SetCourseData(CourseDetailsData data)
{
    // A new object rather than an assignment into the old one: loads still under way hold the old
    // course and write there, not into this one.
    _course = std::make_shared<CourseDetailsData>(std::move(data));
    // A course does not mark its test versions.
    for (ScenarioCardData& scenario : _course->Scenarios)
        scenario.IsTesting = false;

    if (_header)
        _header->SetTitle(_course->Title);
    if (IsVR()) {
        TextDirection::SetText(Get<Label>("#vr-cd-title"), _course->Title);
        TextDirection::SetText(Get<Label>("#vr-cd-client-name"), _course->ClientName);
        LoadClientLogo();
    }
    ShowDownloadCard();
}

void CourseDetailsPanel::LoadClientLogo()
{
    _clientLogo->Fill(
        {_course->ClientId, ClientLogoLoader, _course->ClientLogo, KeepIn(_course, _course->ClientLogo), Owner});
}

void CourseDetailsPanel::SetActiveTab(CourseDetailsTab tab, bool fireCallback)
{
    _activeTab = tab;
    // Before a course is set this does nothing, and the tab remembered above applies to the first
    // list.
    RebuildItemList();
    if (fireCallback)
        Notify(_actions.OnTabChanged, tab);
}

void CourseDetailsPanel::UpdateCourseDownloadCard(std::optional<CourseDownloadCardData> card)
{
    // A repeated call without a card during the fade ends here, so it does not bind the fading
    // card again.
    if (!_course || (!card && _cardHide.IsPending()))
        return;
    _course->CourseDownloadCard = std::move(card);
    ShowDownloadCard();
}

void CourseDetailsPanel::ShowDownloadCard()
{
    // A new card stops any fade and is shown at once. Without one, the old content stays in
    // `_shownCard` for 350 ms while the rebuild below binds it as hiding, and the timer then
    // removes the row. A fade that is already pending keeps its timer, so further calls do not
    // prolong it.
    if (_course->CourseDownloadCard) {
        _cardHide.Cancel();
        _shownCard = _course->CourseDownloadCard;
    } else if (_shownCard && !_cardHide.IsPending()) {
        _cardHide = Root()->After(CardHideDuration, [this] {
            _shownCard.reset();
            RebuildItemList();
        });
    }
    RebuildItemList();
}

void CourseDetailsPanel::SetVRDownloadState(bool isDownloading, const std::string& sizeText, bool notEnoughStorage,
                                            bool hideButton)
{
    if (!IsVR())
        return;

    // Kept for the button's click handler, which chooses by it between starting and cancelling.
    _isCourseDownloading = isDownloading;
    const Ref<> button = Get("#vr-cd-download-btn");
    button->SetDisplayed(!notEnoughStorage && !hideButton);
    button->SetClass("vr-cd-download-btn--downloading", isDownloading);
    SetText("#vr-cd-download-label",
            isDownloading ? L::CourseDetails_Button_CancelDownload() : L::CourseDetails_Button_Download());
    SetText("#vr-cd-download-size", isDownloading ? "" : sizeText)->SetDisplayed(!isDownloading);
}

void CourseDetailsPanel::OnDownloadButton(bool isDownloading) const
{
    Notify(isDownloading ? _actions.OnCourseCancelDownload : _actions.OnCourseDownload);
}

void CourseDetailsPanel::UpdateScenarioDownloadState(const std::string& scenarioId, CardDownloadState state,
                                                     float progress)
{
    if (!_course)
        return;
    const auto scenario = std::ranges::find(_course->Scenarios, scenarioId, &ScenarioCardData::Id);
    if (scenario == _course->Scenarios.end())
        return;

    // Stored in the course as well as in the card, so that a card bound later is given this state
    // too.
    scenario->DownloadState = state;
    scenario->DownloadProgress = progress;
    if (const auto card = CardRows::FindCard<ScenarioCard>(_list, scenarioId))
        card->SetDownloadState(state, progress);
}

void CourseDetailsPanel::UpdateTabs(const Ref<>& strip) const
{
    TabStrip::SetActive(strip->Get("#tab-scenarios"), _activeTab == CourseDetailsTab::Scenarios);
    TabStrip::SetActive(strip->Get("#tab-about"), _activeTab == CourseDetailsTab::About);
}

void CourseDetailsPanel::RebuildItemList()
{
    if (!_course)
        return;

    std::vector<VirtualItem> items;
    if (IsVR()) {
        UpdateTabs(Get("#vr-bottom-frame"));
        // Read from the course and not from `_shownCard`, so on a headset the notice goes at once,
        // without a fade.
        if (const auto& card = _course->CourseDownloadCard; card && card->IsNotification)
            items.push_back({"vr-storage-notice", card->Description});
    } else {
        items = {{"client-row"}, {"title"}, {"tabs"}};
        if (_shownCard)
            items.push_back({"course-download-card"});
    }

    if (_activeTab == CourseDetailsTab::Scenarios)
        CardRows::Append(items, CardKind::Scenario, _form, _course->Scenarios.size());
    else
        items.insert(items.end(), {{"subtitle", _course->AboutSubtitle}, {"description"}});
    CardRows::AppendBottomSpacer(items);
    _list.SetItems(std::move(items));
}

} // namespace ViviruZI::UI
