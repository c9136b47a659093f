/*
 * Loads the catalogue, turns it into cards under the stored filters and refills the panel when
 * content, downloads, migration or filters change. Reload is the common way in: it takes the
 * current content, else the cache, else a fresh load, and passes the result to Fill. The snapshot
 * in _catalogue serves refills, the popup and the sideload scan between loads, and is dropped on
 * hiding. Tab and scroll position outlive a showing, and Fill restores them once the first cards
 * are in.
 */
#include "Application/Presentation/Screens/Home/HomePresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Migration/VrLegacyMigrationService.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Screens/Home/HomeContent.h"
#include "Application/Presentation/Screens/Home/SessionBanner.h"
#include "Application/Presentation/Services/ImageCache.h"
#include "Application/Presentation/Services/ScenarioLanguagePrefs.h"
#include "Application/Presentation/Services/ScenarioLanguages.h"
#include "Core/Log.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDownloadService.h"

namespace ViviruZI::Application {
namespace {
constexpr auto SideloadScanInterval = 5000ms;
}

HomePresenter::HomePresenter(PresenterDependencies deps, bool isDemoMode, std::optional<UI::HomeTab> initialTab)
    : ScrollingPanelPresenter(std::move(deps)), _isDemoMode(isDemoMode), _savedTab(initialTab)
{
}

void HomePresenter::ForceRefreshPanel()
{
    if (!_panel)
        return;
    // A run may have raised a highscore, or the details screen may have changed a title's language.
    if (_catalogue)
        Fill(*_catalogue);
    _panel->ForceRefresh();
}

void HomePresenter::OnShow()
{
    // The panel is built anew below, so its first Fill has to restore the tab and position again.
    _tabRestored = false;
    UI::HomePanel::Actions actions{
        .OnTabChanged = [this](UI::HomeTab) { _deps.Haptics->PlayLight(); },
        .OnCardClicked = [this](const std::string& id) { OnCardClicked(id); },
        .OnSettings = Opening(AppScreen::Settings),
        .OnFilter = [this] { ShowFilterPopup(); },
    };
    SessionBanner::AddActions(actions, _showing);
    BuildPanel(UI::ScreenLayout::Home, std::move(actions));
    _panel->Configure(Branding(_deps.RuntimeSettings->Logo), SessionBanner::GreetingName(*_deps.Platform));
    SessionBanner::Show(*_panel, _deps, _isDemoMode);
    ConnectPictures(*_panel, _deps.ImageCache);

    auto& content = *_deps.Platform->Content();
    _showing->Listen(content.ContentUpdated, [this] { Reload(); });
    _showing->Listen(VrLegacyMigrationService::ScenarioMigrated(), [this] { Reload(); });
    _showing->Listen(_deps.Platform->Downloads()->OnDownloadStateChanged,
                     [this](const Platform::DownloadQueueEvent& change) { OnDownloadStateChanged(change); });
    // The subscriptions come first, so that an update raised by the polling reaches Reload.
    if (!content.IsPolling())
        content.StartPolling();
    Reload();
    Root()->Every(SideloadScanInterval, [this] { DetectSideloadedChanges(); });
}

void HomePresenter::OnHide()
{
    // Before the first Fill the panel has not been given the saved place, and reading it then
    // would overwrite that place with the panel's starting state.
    if (_tabRestored) {
        _savedTab = _panel->ActiveTab();
        _savedScrollPosition = _panel->GetScrollPosition();
    }
    _catalogue = nullptr;
}

void HomePresenter::Reload()
{
    Showing::Run(LoadContentAsync(), Logs::HomePresenter, "Failed to load content — ").Forget();
}

Task<> HomePresenter::LoadContentAsync()
{
    // Each slower source is tried only when the one before it gave no snapshot.
    auto catalogue = _deps.Platform->Content()->CurrentContent();
    if (!catalogue) {
        const auto cache = co_await _showing->Await(_deps.Platform->Content()->ValidateCacheAsync(_showing->Token()));
        catalogue = cache.Snapshot;
        if (!catalogue) {
            // Skeletons are for a showing that has no catalogue yet; a later reload leaves the
            // present cards up while it waits.
            if (!_catalogue)
                _panel->ShowSmartSkeletons(cache.CacheHadCourses);
            catalogue = co_await _showing->Await(LoadCatalogueAsync(_deps.Platform, _showing->Token()));
        }
    }
    // A load that yields nothing keeps the former catalogue and its cards.
    if (catalogue) {
        _catalogue = catalogue;
        _deps.ImageCache->UpdateClients(catalogue->Clients);
        Fill(*catalogue);
        // Titles are fetched apart from the load, so the cards appear first with the names at
        // hand.
        Showing::Run(FetchCardTitlesAsync(catalogue), Logs::HomePresenter, "a card's title could not be fetched — ")
            .Forget();
    }
}

Task<> HomePresenter::FetchCardTitlesAsync(std::shared_ptr<const Platform::ContentSnapshot> catalogue)
{
    // The local copy ties every wait in the loop to the showing in which it began, even if
    // _showing changes meanwhile.
    const auto showing = _showing;
    bool fetchedAny = false;
    for (const auto& summary : catalogue->Scenarios) {
        const std::string locale = ScenarioLanguages::Resolve(summary);
        const std::string key = GetKey(summary).Value;
        // The insertion stands last because it has an effect: a key is marked as asked only when a
        // request follows. A scenario whose resolved and primary locales are both "de" stops
        // earlier, as does one whose text is already stored. A failed request leaves its key in
        // the set, so later reloads do not repeat it.
        if (locale.empty() || summary.Id.empty() || locale == ScenarioLanguages::Normalize(summary.PrimaryLocale) ||
            ScenarioLanguagePrefs::GetText(key, locale, summary.Id) || !_titlesAsked.insert(key).second)
            continue;
        const auto fetched = co_await showing->Await(
            _deps.Platform->Content()->GetScenarioLocalizedAsync(summary.Id, locale, showing->Token()));
        if (!fetched.IsSuccess) {
            Log::Info(Logs::HomePresenter, "no title of {} in {}: {}", key, locale, fetched.Error);
            continue;
        }
        ScenarioLanguagePrefs::SetText(key, locale, summary.Id, {fetched.Value.Name, fetched.Value.Description});
        fetchedAny = true;
    }
    // One refill serves all the new titles. It uses the current catalogue, which a reload may have
    // replaced during the waits, and is skipped if hiding has cleared it.
    if (fetchedAny && _catalogue)
        Fill(*_catalogue);
}

void HomePresenter::Fill(const Platform::ContentSnapshot& catalogue)
{
    const auto filters = HomeFilters::Stored();
    // The local state is rebuilt with the cards, so the next scan compares against what these
    // cards show.
    auto lists = BuildHomeContent(_deps, catalogue, _local.emplace(_deps.Platform->Downloads()), filters);
    _hasRoleplayContent = lists.HasRoleplay;
    // Read now, because the lists are moved into the panel below.
    const bool hasCourseCards = !lists.Courses.empty();

    _panel->SetFilterDotVisible(filters.HidesAnything());
    _panel->Configure(nullptr, SessionBanner::GreetingName(*_deps.Platform));
    // These flags describe the catalogue before filtering, so a tab emptied by the filters differs
    // from one that has no content.
    _panel->SetContentAvailability(lists.AnyScenarios, lists.AnyTests, !catalogue.Courses.empty());
    _panel->SetAllContent(std::move(lists.Scenarios), std::move(lists.Tests), std::move(lists.Courses));

    // The exchange sets the flag and returns its former value: the first fill of a showing goes on
    // to restore the place, and later ones leave the user where they are.
    if (std::exchange(_tabRestored, true))
        return;
    // A saved tab wins. Without one, Courses opens if it has cards, and otherwise the panel keeps
    // its own starting tab.
    if (_savedTab || hasCourseCards)
        _panel->SetActiveTab(_savedTab.value_or(UI::HomeTab::Courses), false);
    _panel->SetScrollPosition(_savedScrollPosition);
}

void HomePresenter::OnDownloadStateChanged(const Platform::DownloadQueueEvent& change)
{
    // Waiting and progress touch one card's badge only. Any other status rebuilds the lists, since
    // it can change what counts as downloaded.
    if (change.Status == DownloadStatus::Queued)
        _panel->UpdateCardDownloadState(change.Key.Value, UI::CardDownloadState::Queued, 0);
    else if (change.Status == DownloadStatus::Downloading)
        _panel->UpdateCardDownloadState(change.Key.Value, UI::CardDownloadState::Downloading, change.Progress);
    else
        Reload();
}

/// Scenarios can also be copied onto the device, which raises no event. The scan only gives badges: the lists change
/// at the next load.
void HomePresenter::DetectSideloadedChanges()
{
    if (!_catalogue)
        return;
    const auto& downloads = *_deps.Platform->Downloads();
    bool found = false;
    for (const auto& key : downloads.GetDownloadedScenarioKeysFast()) {
        // Keys already known are passed over first, so the second check runs only for new ones,
        // and a key that it does not confirm is left for the next scan.
        if (_local->IsDownloaded(key) || !downloads.IsDownloaded(key))
            continue;
        // Marking the key keeps the next scan from reporting it again and lets the course check
        // below count it.
        _local->MarkDownloaded(key);
        _panel->UpdateCardDownloadState(key.Value, UI::CardDownloadState::Downloaded, 1);
        found = true;
    }
    // A course depends on all its scenarios, so courses are checked once, after every new key is
    // marked.
    if (found)
        RefreshDownloadedCourses();
}

void HomePresenter::RefreshDownloadedCourses()
{
    for (const auto& course : _catalogue->Courses)
        if (!course.Id.empty() && IsDownloaded(course, *_local))
            _panel->UpdateCourseCardDownloaded(course.Id, true);
}

void HomePresenter::ShowFilterPopup()
{
    _deps.Haptics->PlayLight();
    auto data = HomeFilters::Stored().ToPopupData(_catalogue ? _catalogue->Clients : std::vector<ClientData>());
    // ToPopupData already shows the type choice when a type filter is active, so it can be undone
    // from any tab; this adds the case of roleplay content outside Courses.
    data.ShowType |= _panel->ActiveTab() != UI::HomeTab::Courses && _hasRoleplayContent;
    _showing->Open(std::make_shared<UI::FilterPopup>(
        std::move(data), UI::FilterPopup::Actions{
                             .OnDone =
                                 [this](const UI::FilterPopupData& result) {
                                     // Stored before the reload, because Fill reads the filters
                                     // back from the preferences.
                                     HomeFilters::FromPopupData(result).Store();
                                     Reload();
                                 },
                             .OnSelectionChanged = [haptics = _deps.Haptics] { haptics->PlayRigid(); },
                             .OnPillChanged = [haptics = _deps.Haptics] { haptics->PlayLight(); },
                             .OnDismiss = _showing->Dismissal(),
                         }));
}

void HomePresenter::OnCardClicked(const std::string& id)
{
    // The id does not tell what kind of card it is, so the open tab decides; Scenarios and Tests
    // share one details screen.
    const bool isCourse = _panel->ActiveTab() == UI::HomeTab::Courses;
    PushScreen(_deps, isCourse ? AppScreen::CourseDetails : AppScreen::ScenarioDetails, id);
}

} // namespace ViviruZI::Application
