/*
 * Holds the catalogue's records, active tab, banners and loading state, and turns them into a flat
 * list of rows for a virtual scroll view. The constructor registers how each type of row is built
 * and bound; calls that change cards, tab or banners then go through `RebuildItemList`. Card rows
 * are bound by index into the panel's own vectors, so the vectors and the list must change
 * together. On a headset the tabs sit in a fixed bottom bar instead of a list row.
 */
#include "UI/Screens/Home/HomePanel.h"

#include "Toolkit/Text/Icons.h"
#include "UI/Cards/CourseCard.h"
#include "UI/Cards/ScenarioCard.h"
#include "UI/Screens/Home/Greeting.h"
#include "UI/Utils/Tween.h"

#include <algorithm>

namespace ViviruZI::UI {

namespace {

constexpr float TitleHeight = 46;
constexpr float EmptyMessageHeight = 120;

Ref<> MakeEmptyMessage(const char* titleName, std::string title, std::string hint)
{
    const Ref<> message = Make().WithClass("home-empty");
    message->Add<Label>(std::move(title)).WithName(titleName).WithClass("header-fade-title home-empty__title");
    message->Add<Label>(std::move(hint)).WithClass("header-fade-title home-empty__hint");
    return message;
}

// Returns a pointer into the vector, valid only until the vector is replaced or resized, or null
// when no record has the id. With duplicate ids the first wins.
template <class Record>
Record* FindRecord(std::vector<Record>& records, const std::string& id)
{
    const auto found = std::ranges::find(records, id, &Record::Id);
    return found == records.end() ? nullptr : &*found;
}

} // namespace

// `_banners` reads `_actions`, so `_actions` must stay declared before it. Row types are
// registered here, ahead of the first rebuild that names them.
HomePanel::HomePanel(const Template& layout, Actions actions, FormFactor form)
    : ListPanel(layout, form),
      _actions(std::move(actions)),
      _banners(_list, form, [this](HomeBanner banner) { OnBannerButton(banner); }, _actions.OnLearnMore)
{
    RegisterHeadRows();
    RegisterCards();
    if (IsVR())
        WireBottomBar();
    else
        WireHeader();
}

void HomePanel::WireHeader()
{
    const Ref<> header = Get("#home-header");
    const Ref<> settings = OnClick("#settings-button", _actions.OnSettings);
    // `TitleHeight` is also the height of the list's title row, so the two stay in step.
    _header.emplace(header, _list.Root(), "home-header__shadow-line--visible", TitleHeight);
    if (_form == FormFactor::Phone) {
        header->On<ClickEvent>([this, settings](const ClickEvent& event) {
            // The settings button lies inside the header, so its clicks arrive here too and must
            // not scroll the list.
            if (!settings->Contains(event.Target))
                ScrollToTop();
        });
    }
}

void HomePanel::WireBottomBar()
{
    TabStrip::WireBottomBar(Root(), Tabs());
    OnClick("#filter-button", _actions.OnFilter);
    // The bar stays transparent until `FadeInBottomBar` runs with the first scenario cards.
    Get("#vr-bottom-frame")->Style().SetOpacity(0);
    AddScrollShades("vr-scroll-gradient");
}

std::vector<TabStrip::Tab> HomePanel::Tabs()
{
    // These names are the ones `UpdateTabs` looks up. The same tabs serve the list's row and the
    // headset's bar, and a press passes true so that the host is told.
    return {{"tab-courses", L::Home_Button_CoursesTab(), [this] { SetActiveTab(HomeTab::Courses, true); }},
            {"tab-scenarios", L::Home_Button_ScenariosTab(), [this] { SetActiveTab(HomeTab::Scenarios, true); }},
            {"tab-test", L::Home_Button_TestTab(), [this] { SetActiveTab(HomeTab::Test, true); }}};
}

void HomePanel::RegisterHeadRows()
{
    _list.RegisterItemType(
        "title", TitleHeight, [] { return Make<Label>().WithName("title-label").WithClass("home-title"); },
        [this](const Ref<>& title, const std::any&) { title.As<Label>()->SetText(Greeting(_userName)); });
    _list.RegisterItemType(
        "tabs", TabStrip::RowHeight, [this] { return MakeTabsRow(); },
        [this](const Ref<>& row, const std::any&) { UpdateTabs(row); });

    _list.RegisterItemType(
        "empty-filter", EmptyMessageHeight,
        [] { return MakeEmptyMessage("empty-filter-msg", "", L::Home_Message_NoMatchOpenFilter()); },
        [this](const Ref<>& message, const std::any&) {
            // The title is built empty because it depends on the tab active at binding; the test
            // tab shares the scenarios' wording.
            message->Get<Label>("#empty-filter-msg")
                ->SetText(_activeTab == HomeTab::Courses ? L::Home_Message_NoCourseMatchFilter()
                                                         : L::Home_Message_NoScenarioMatchFilter());
        });
    _list.RegisterItemType("empty-content", EmptyMessageHeight, [] {
        return MakeEmptyMessage("empty-content-msg", L::Home_Message_NoContentAvailable(),
                                L::Home_Message_NoContentAvailableTryAgain());
    });
}

Ref<> HomePanel::MakeTabsRow()
{
    const Ref<> row = TabStrip::MakeRow(Tabs());
    const auto filter = row->Add<Button>("", _actions.OnFilter).WithName("filter-btn").WithClass("filter-btn");
    filter->Add<Label>(Toolkit::Icons::Sliders).WithClass("filter-btn__icon icon");
    filter->Add().WithName("filter-dot").WithClass("filter-btn__dot");
    return row;
}

void HomePanel::RegisterCards()
{
    // Evaluated at each bind and not once here, so a card gets the loaders as they are at that
    // moment.
    const auto pictures = [this] { return CardPictureSource{ImageLoader, ClientLogoLoader, Logs::HomePanel}; };
    CardRows::RegisterSkeletons(_list, _form);
    CardRows::Register(
        _list, CardKind::Scenario, _form, [this] { return Make<ScenarioCard>(_form, _actions.OnCardClicked); },
        [this, pictures](const Ref<>& card, std::size_t index) {
            // The scenario and test tabs share this row type, and the index counts within the
            // active tab's vector. After a change of tab or records, the list must be rebuilt
            // before a card is bound again.
            card.As<ScenarioCard>()->Bind(ActiveScenarios()[index], pictures());
        });
    CardRows::Register(
        _list, CardKind::Course, _form, [this] { return Make<CourseCard>(_form, _actions.OnCardClicked); },
        [this, pictures](const Ref<>& card, std::size_t index) {
            card.As<CourseCard>()->Bind(_courses[index], pictures());
        });
}

void HomePanel::Configure(const Picture& logoSmallImage, const std::string& userName)
{
    ShowPicture(Root()->Find("#header-logo"), logoSmallImage);
    if (userName.empty())
        return;
    _userName = userName;
    // There is a fading header only where `WireHeader` ran, which is not on a headset.
    if (_header)
        _header->SetTitle(Greeting(userName));
}

void HomePanel::ShowLmsBanner(bool show, std::string lmsName)
{
    ShowBanner(HomeBanner::Lms, show, std::move(lmsName));
}

void HomePanel::ShowAnonymousBanner(bool show, std::string groupName)
{
    ShowBanner(HomeBanner::Anonymous, show, std::move(groupName));
}

void HomePanel::ShowDemoBanner(bool show)
{
    ShowBanner(HomeBanner::Demo, show, {});
}

void HomePanel::ShowGroupBanner(bool show, std::string groupName)
{
    ShowBanner(HomeBanner::Group, show, std::move(groupName));
}

void HomePanel::ShowBanner(HomeBanner banner, bool show, std::string name)
{
    _banners.SetWanted(banner, show, std::move(name));
    RebuildItemList();
}

void HomePanel::OnBannerButton(HomeBanner banner)
{
    switch (banner) {
    case HomeBanner::Lms: return Notify(_actions.OnLmsClose);
    case HomeBanner::Anonymous: return Notify(_actions.OnAnonymousSignOut);
    case HomeBanner::Group: return Notify(_actions.OnSwitchUser);
    // Only the demo banner hides itself, before the host is told; the others stay until the host
    // withdraws them.
    case HomeBanner::Demo: ShowDemoBanner(false); return Notify(_actions.OnDemoClose);
    }
}

void HomePanel::ShowSmartSkeletons(bool hasCourses)
{
    // A set `_skeletonKind` is the loading state, in which rebuilds emit placeholders instead of
    // cards. The tab is assigned directly, so no scroll position is saved and `OnTabChanged` is
    // not raised.
    _skeletonKind = hasCourses ? CardKind::Course : CardKind::Scenario;
    if (hasCourses)
        _activeTab = HomeTab::Courses;
    RebuildItemList();
}

void HomePanel::SetContentAvailability(bool anyScenarios, bool anyTestScenarios, bool anyCourses)
{
    // Only stored, so call this before handing over content: `AutoSelectTab` reads the flags
    // through the `Has` methods. With `anyScenarios` true and no scenario left after filtering,
    // the scenarios tab stays and shows an empty message.
    _anyScenarios = anyScenarios;
    _anyTestScenarios = anyTestScenarios;
    _anyCourses = anyCourses;
}

void HomePanel::SetFilterDotVisible(bool visible)
{
    // The flag also picks the empty message, which changes only at the next rebuild.
    _filterDotVisible = visible;
    // The tabs row may not be built at this moment, hence the check; `UpdateTabs` sets the dot
    // again whenever the row is bound.
    if (const Ref<> dot = Root()->Find("#filter-dot"))
        dot->SetClass("filter-btn__dot--visible", visible);
    if (IsVR()) {
        Get("#filter-dot")->SetClass("vr-filter-btn__dot--visible", visible);
        Get("#filter-button")->SetClass("vr-filter-btn--active", visible);
    }
}

void HomePanel::SetAllContent(std::vector<ScenarioCardData> scenarios, std::vector<ScenarioCardData> testScenarios,
                              std::vector<CourseCardData> courses)
{
    // These two are stored first because `ShowScenarioCards` picks the tab from all three vectors
    // and rebuilds once.
    _testScenarios = std::move(testScenarios);
    _courses = std::move(courses);
    ShowScenarioCards(std::move(scenarios));
}

void HomePanel::ShowScenarioCards(std::vector<ScenarioCardData> scenarios)
{
    // Must be cleared before the rebuild, or skeletons would be emitted again in place of the
    // cards.
    _skeletonKind.reset();
    _scenarios = std::move(scenarios);
    OnContentChanged();
    FadeInBottomBar();
}

void HomePanel::ShowTestCards(std::vector<ScenarioCardData> testScenarios)
{
    _testScenarios = std::move(testScenarios);
    OnContentChanged();
}

void HomePanel::ShowCourseCards(std::vector<CourseCardData> courses)
{
    // During loading this only stores the cards and may move the tab; the rebuild still shows
    // skeletons until loading ends.
    _courses = std::move(courses);
    OnContentChanged();
}

void HomePanel::OnContentChanged()
{
    AutoSelectTab();
    RebuildItemList();
}

void HomePanel::AutoSelectTab()
{
    // The steps run in turn, and a later one may correct an earlier one. With no content at all,
    // `Scenarios` becomes `Test` and then `Courses`, so an empty catalogue ends on `Courses`. With
    // only test scenarios, it stops at `Test`.
    if (_activeTab == HomeTab::Scenarios && !HasScenarios())
        _activeTab = HasCourses() ? HomeTab::Courses : HomeTab::Test;
    if (_activeTab == HomeTab::Courses && !HasCourses())
        _activeTab = HasScenarios() ? HomeTab::Scenarios : HomeTab::Test;
    if (_activeTab == HomeTab::Test && !HasTestScenarios())
        _activeTab = HasScenarios() ? HomeTab::Scenarios : HomeTab::Courses;
}

void HomePanel::SetActiveTab(HomeTab tab, bool fireCallback)
{
    // The position is saved before the tab changes and restored after the rebuild, when the list
    // holds the new tab's rows. Courses left at 300 come back at 300; a tab never left before
    // starts at 0. The host is notified last, when the new state is complete.
    _tabScrollPositions[_activeTab] = _list.ScrollPosition();
    _activeTab = tab;
    RebuildItemList();
    _list.SetScrollPosition(_tabScrollPositions[tab]);
    if (fireCallback)
        Notify(_actions.OnTabChanged, tab);
}

const std::vector<ScenarioCardData>& HomePanel::ActiveScenarios() const
{
    return _activeTab == HomeTab::Test ? _testScenarios : _scenarios;
}

void HomePanel::RebuildItemList()
{
    std::vector<VirtualItem> items;
    // Off the headset the order is title, banner, tabs, cards. The headset's bar is no list row
    // and is never bound, so its tabs are updated here at each rebuild, and its banner is held
    // back while loading.
    if (!IsVR()) {
        items.push_back({"title"});
        _banners.AppendTo(items);
        items.push_back({"tabs"});
    } else {
        UpdateTabs(Get("#vr-bottom-frame"));
        if (!_skeletonKind)
            _banners.AppendTo(items);
    }

    if (_skeletonKind)
        CardRows::AppendSkeletons(items, *_skeletonKind, _form);
    else
        AppendActiveTab(items);
    _list.SetItems(std::move(items));
}

void HomePanel::AppendActiveTab(std::vector<VirtualItem>& items) const
{
    const bool showsCourses = _activeTab == HomeTab::Courses;
    // The count comes from the same vector that the bind callbacks index, which keeps each index
    // in range.
    const std::size_t count = showsCourses ? _courses.size() : ActiveScenarios().size();
    CardRows::Append(items, showsCourses ? CardKind::Course : CardKind::Scenario, _form, count);
    // With no cards, an active filter gives `empty-filter` and its absence `empty-content`.
    if (count == 0)
        items.push_back({_filterDotVisible ? "empty-filter" : "empty-content"});
    CardRows::AppendBottomSpacer(items);
}

void HomePanel::UpdateTabs(const Ref<>& strip) const
{
    const auto update = [&](const char* selector, HomeTab tab, bool hasContent) {
        const Ref<> button = strip->Get(selector);
        // A tab without content is hidden. While loading, the headset hides all three, whereas the
        // list's row keeps those that have content.
        button->SetDisplayed(hasContent && !(IsVR() && _skeletonKind));
        TabStrip::SetActive(button, tab == _activeTab);
    };
    update("#tab-courses", HomeTab::Courses, HasCourses());
    update("#tab-scenarios", HomeTab::Scenarios, HasScenarios());
    update("#tab-test", HomeTab::Test, HasTestScenarios());
    strip->Get("#filter-dot")->SetClass("filter-btn__dot--visible", _filterDotVisible);
}

void HomePanel::FadeInBottomBar()
{
    // `exchange` sets the flag and returns its former value, so the fade runs once; later content
    // leaves the bar as it is.
    if (!IsVR() || std::exchange(_bottomBarVisible, true))
        return;

    const Ref<> bar = Get("#vr-bottom-frame");
    TweenEaseOut(bar, 300ms, [bar](float progress) { bar->Style().SetOpacity(progress); });
}

void HomePanel::UpdateCardDownloadState(const std::string& scenarioId, CardDownloadState state, float progress)
{
    // The record is updated so that a card bound later shows the state, and the card itself
    // because one already built would not change until bound again. The test scenarios are
    // searched only when the others lack the id.
    ScenarioCardData* record = FindRecord(_scenarios, scenarioId);
    if (!record)
        record = FindRecord(_testScenarios, scenarioId);
    if (record) {
        record->DownloadState = state;
        record->DownloadProgress = progress;
    }
    if (const auto card = CardRows::FindCard<ScenarioCard>(_list, scenarioId))
        card->SetDownloadState(state, progress);
}

void HomePanel::UpdateCourseCardDownloaded(const std::string& courseId, bool downloaded)
{
    if (CourseCardData* record = FindRecord(_courses, courseId))
        record->ShowDownloadIndicator = downloaded;
    if (const auto card = CardRows::FindCard<CourseCard>(_list, courseId))
        card->SetDownloaded(downloaded);
}

std::unordered_set<Picture> HomePanel::CollectInUseTextures() const
{
    std::unordered_set<Picture> pictures;
    // Covers only cards that exist in the list now, not every record. A card without a thumbnail
    // or logo adds null, which the set holds once and the erase below removes.
    for (const auto& card : _list.Root()->FindAll<CatalogueCard>("#card"))
        pictures.insert({card->Thumbnail(), card->ClientLogo()});
    pictures.erase(nullptr);
    return pictures;
}

} // namespace ViviruZI::UI
