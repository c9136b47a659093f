/*
 * Shows one course from the catalogue and queues its missing scenarios for download. Events from
 * the content, the migration and the downloads lead to `Reload`, which fills `_courseScenarios`
 * and from it the panel; the download card, the sizes and the queueing all read that list. Work on
 * the panel after a wait relies on the showing to stop it once the screen is hidden.
 */
#include "Application/Presentation/Screens/Course/CourseDetailsPresenter.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Migration/VrLegacyMigrationService.h"
#include "Application/Presentation/Navigation/Navigate.h"
#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Common/DownloadSizes.h"
#include "Application/Presentation/Services/ImageCache.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Core/Log.h"
#include "Data/Content/ScenarioCompatibility.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Localization/L.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDownloadService.h"

namespace ViviruZI::Application {

CourseDetailsPresenter::CourseDetailsPresenter(PresenterDependencies deps, std::string courseId)
    : ScrollingPanelPresenter(std::move(deps)), _courseId(std::move(courseId))
{
}

void CourseDetailsPresenter::ForceRefreshPanel()
{
    // While hidden there is no panel, and the next `Show` loads afresh anyway.
    if (_panel)
        Reload();
}

void CourseDetailsPresenter::OnShow()
{
    BuildPanel(
        UI::ScreenLayout::CourseDetails,
        UI::CourseDetailsPanel::Actions{
            .OnBack = Back(),
            .OnScenarioClicked = [this](const std::string& key) { PushScreen(_deps, AppScreen::ScenarioDetails, key); },
            .OnCourseDownload =
                [this] {
                    Showing::Run(DownloadCourseAsync(), Logs::CourseDetailsPresenter, "Course download failed — ")
                        .Forget();
                },
            .OnCourseCancelDownload = [this] { CancelCourseDownload(); },
            .OnTabChanged = [this](UI::CourseDetailsTab) { _deps.Haptics->PlayLight(); },
        });
    ConnectPictures(*_panel, _deps.ImageCache);

    // The handlers below use `_panel` unchecked. That holds because `Hide` ends the showing, and
    // with it these handlers, before it drops the panel.
    _showing->Listen(_deps.Platform->Content()->ContentUpdated, [this] { Reload(); });
    _showing->Listen(VrLegacyMigrationService::ScenarioMigrated(), [this] { Reload(); });
    _showing->Listen(_deps.Platform->Downloads()->OnDownloadStateChanged,
                     [this](const Platform::DownloadQueueEvent& change) {
                         // Progress comes often and touches a single card, so it is written
                         // straight into that card. Any other status can change what is on the
                         // device, and with it the course's download card, so everything is loaded
                         // again.
                         if (change.Status == DownloadStatus::Downloading)
                             _panel->UpdateScenarioDownloadState(change.Key.Value, UI::CardDownloadState::Downloading,
                                                                 change.Progress);
                         else
                             Reload();
                     });
    Reload();
}

void CourseDetailsPresenter::OnHide()
{
    // Keeps the loop in `DownloadCourseAsync` from queueing more; downloads that are already
    // queued are left alone.
    _queueing.Cancel();
    // The next `Show` builds a new panel, so the tab and the scroll position are kept here until
    // its first load.
    _savedTab = _panel->ActiveTab();
    _savedScrollPosition = _panel->GetScrollPosition();
}

void CourseDetailsPresenter::Reload()
{
    Showing::Run(LoadCourseAsync(), Logs::CourseDetailsPresenter, "Failed to load course — ").Forget();
}

Task<> CourseDetailsPresenter::LoadCourseAsync()
{
    // If the screen is hidden during the wait, this throws and nothing below runs. There is no
    // further wait after it, so the panel stays in place to the end.
    const auto catalogue = co_await _showing->Await(LoadCatalogueAsync(_deps.Platform, _showing->Token()));
    if (!catalogue)
        co_return;
    // A course that is no longer in the catalogue leaves the panel as it was.
    const auto course = std::ranges::find(catalogue->Courses, _courseId, &CourseData::Id);
    if (course == catalogue->Courses.end())
        co_return;
    _deps.ImageCache->UpdateClients(catalogue->Clients);

    const LocalScenarios local(_deps.Platform->Downloads());
    UI::CourseDetailsData data{.Id = course->Id,
                               .Title = course->Name,
                               .ClientName = ClientName(*catalogue, course->Client),
                               .ClientId = IdOf(course->Client),
                               .AboutSubtitle = L::CourseDetails_Button_AboutTab(),
                               .AboutDescription = course->Description};
    // Refilled only after the wait and without a pause, so other methods never meet a half-filled
    // list.
    _courseScenarios.clear();
    for (const auto& entry : course->Scenarios) {
        const auto* listed = FindScenario(*catalogue, GetKey(entry).Value);
        // A scenario that the catalogue does not list keeps the course's own entry, so the course
        // still shows all of its scenarios.
        _courseScenarios.push_back(listed ? *listed : entry);
        data.Scenarios.push_back(MakeScenarioCard(_deps, local, _courseScenarios.back()));
    }
    // Built after the loop, since it reads `_courseScenarios`, and copied because `data` is moved
    // away on the next line.
    const auto card = data.CourseDownloadCard = BuildCourseDownloadCardData(local);
    _panel->SetCourseData(std::move(data));
    ShowVRDownloadState(card);

    // Taken only once: later reloads of the same showing must not throw the trainee back to the
    // old tab. It comes after the data, so that there is content to scroll.
    if (const auto tab = std::exchange(_savedTab, std::nullopt)) {
        _panel->SetActiveTab(*tab, false);
        _panel->SetScrollPosition(_savedScrollPosition);
    }
}

std::vector<ScenarioSummary> CourseDetailsPresenter::MissingScenarios(const LocalScenarios& local) const
{
    // A copy, because the full list is still needed for the cards and the total size.
    auto missing = _courseScenarios;
    std::erase_if(missing, [&](const ScenarioSummary& scenario) {
        const auto key = GetKey(scenario);
        return scenario.Kind == ScenarioKind::Roleplay || !IsSupported(scenario) || local.IsOnDevice(key) ||
               local.ActiveDownload(key);
    });
    return missing;
}

std::optional<UI::CourseDownloadCardData>
CourseDetailsPresenter::BuildCourseDownloadCardData(const LocalScenarios& local) const
{
    using Card = UI::CourseDownloadCardData;
    // The first case that fits wins. One running download out of five makes the whole card a
    // cancel button, even if the other four are still missing.
    if (std::ranges::any_of(_courseScenarios,
                            [&](const auto& scenario) { return local.ActiveDownload(GetKey(scenario)); }))
        return Card{L::CourseDetails_Message_Downloading(), L::CourseDetails_Button_CancelDownload(), true};

    const auto missing = MissingScenarios(local);
    // No card at all means that there is nothing left to fetch.
    if (missing.empty())
        return std::nullopt;
    // Counts only what is missing: with three scenarios of 100 MB and one of them on the device,
    // the card offers 200 MB.
    const double bytes = TotalBytes(missing);
    if (!_deps.Platform->Downloads()->HasEnoughStorageForBytes(ToWholeBytes(bytes)))
        return Card{.Description = L::CourseDetails_Notification_NotEnoughStorage(), .IsNotification = true};
    return Card{L::CourseDetails_Message_Download(FormatBytes(bytes)), L::CourseDetails_Button_Download()};
}

void CourseDetailsPresenter::ShowVRDownloadState(const std::optional<UI::CourseDownloadCardData>& card)
{
    // Here the size is that of the whole course, 300 MB in the example of the card, and it stays
    // the same as scenarios arrive. A total of 0 is shown as no text.
    const double bytes = TotalBytes(_courseScenarios);
    _panel->SetVRDownloadState(card && card->IsDownloading, bytes > 0 ? FormatBytes(bytes) : "",
                               card && card->IsNotification, !card);
}

void CourseDetailsPresenter::UpdateDownloadCard()
{
    const auto card = BuildCourseDownloadCardData(LocalScenarios(_deps.Platform->Downloads()));
    _panel->UpdateCourseDownloadCard(card);
    ShowVRDownloadState(card);
}

Task<> CourseDetailsPresenter::DownloadCourseAsync()
{
    const auto token = _queueing.Renew();
    for (const auto& scenario : _courseScenarios) {
        // This loop only writes the log; the skipping itself is done by `MissingScenarios`.
        if (!IsSupported(scenario)) {
            Log::Warning(Logs::CourseDetailsPresenter,
                         "skipping scenario {} — needs app scenario version {}, this build supports {}", scenario.Id,
                         scenario.MinimalVersion, AppConfig::RuntimeSettings::ScenarioVersionSupported);
        }
    }
    // The list is worked out once and is a copy, so a reload during one of the waits can refill
    // `_courseScenarios` without disturbing this loop.
    for (const auto& scenario : MissingScenarios(LocalScenarios(_deps.Platform->Downloads()))) {
        auto full = co_await FetchScenarioAsync(_deps.Platform, scenario, token);
        // A scenario whose details cannot be fetched is passed over, and the others are still
        // queued.
        if (full.IsSuccess)
            _deps.Platform->Downloads()->EnqueueDownload(std::move(full.Value), _deps.UserPreferences->Quality());
    }
    UpdateDownloadCard();
}

void CourseDetailsPresenter::CancelCourseDownload()
{
    // Before the downloads, or a queueing that is still under way could add new ones after they
    // were cancelled.
    _queueing.Cancel();
    for (const auto& scenario : _courseScenarios)
        _deps.Platform->Downloads()->CancelDownload(GetKey(scenario));
    UpdateDownloadCard();
}

bool CourseDetailsPresenter::IsSupported(const ScenarioSummary& scenario) const
{
    return ScenarioCompatibility::IsSupported(scenario.MinimalVersion,
                                              AppConfig::RuntimeSettings::ScenarioVersionSupported);
}

double CourseDetailsPresenter::TotalBytes(const std::vector<ScenarioSummary>& scenarios) const
{
    double bytes = 0;
    // Uses the same quality preference as the queueing, so the size shown fits what would be
    // fetched.
    for (const auto& scenario : scenarios)
        bytes += DownloadBytes(scenario, _deps.UserPreferences->Quality());
    return bytes;
}

} // namespace ViviruZI::Application
