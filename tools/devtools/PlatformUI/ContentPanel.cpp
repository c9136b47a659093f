/*
 * Shows the platform's courses, scenarios and device data in tabs, and lets a tester download,
 * cancel, retry and delete scenarios. Data comes in two ways, pulled by LoadContent or pushed as a
 * snapshot by the content service; both fill the same lists and then have ShowTab rebuild the
 * current tab from them. Between rebuilds, download events change single rows in place through
 * _scenarioUIs, which maps a scenario key to the widgets of its row. The asynchronous methods
 * check IsRemoved after awaiting, since the panel can be removed while they wait.
 */
#include "ContentPanel.h"

#include "Core/Json/EnumTable.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IDownloadService.h"
#include "Toolkit/Controls/ProgressBar.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using namespace Platform;

namespace {

constexpr std::string_view RowText = "color: rgb(230, 230, 230)";

// The platform leaves flags out when it has no value for them; a missing flag counts as false.
bool IsSet(const std::optional<bool>& flag)
{
    return flag.value_or(false);
}

// While either holds, a row offers Cancel and hides Download and Delete.
bool IsQueuedOrDownloading(const ScenarioWithStatus& entry)
{
    return entry.QueueStatus == DownloadStatus::Queued || entry.QueueStatus == DownloadStatus::Downloading;
}

/// Its own key form, so that these pictures never share files with the application's image cache.
std::string ImageKey(std::string_view url)
{
    // The unsigned type makes the multiplication wrap instead of overflowing. The cast to an
    // unsigned byte keeps characters above 127 from being sign-extended, so a URL gives the same
    // key whether char is signed or not.
    std::uint32_t hash = 2166136261u;
    for (const char byte : url)
        hash = (hash ^ static_cast<std::uint8_t>(byte)) * 16777619u;
    // Pads to eight hex digits, so every key has the same length; a hash of 0xabc becomes
    // 00000abc.
    return fmt::format("{:08x}", hash);
}

std::string OrDash(const std::string& text)
{
    return text.empty() ? "—" : text;
}

} // namespace

ContentPanel::ContentPanel(std::shared_ptr<PlatformClient> platform, const Ref<>& parent, StatusCallback onStatus,
                           std::function<void()> onSignOut)
    : TestPanel(std::move(platform), parent, std::move(onStatus)), _onSignOut(std::move(onSignOut))
{
    // The widgets have to exist before the subscriptions below, whose handlers write to the tab
    // content and the sign-out button.
    Build();
    _subscriptions += _platform->Downloads()->OnDownloadStateChanged.Subscribe(
        [this](const DownloadQueueEvent& event) { OnDownloadStateChanged(event); });
    _subscriptions += _platform->Content()->ContentUpdated.Subscribe(
        [this](const std::shared_ptr<const ContentSnapshot>& snapshot) { ApplySnapshot(*snapshot); });
    _subscriptions +=
        _platform->Device()->DeviceUpdated.Subscribe([this](const DeviceData& device) { OnDeviceUpdated(device); });
}

// A snapshot that the content service already holds is shown at once, with no request; only
// without one does the panel load for itself.
void ContentPanel::Open()
{
    if (const auto snapshot = _platform->Content()->CurrentContent())
        ApplySnapshot(*snapshot);
    else
        LoadContent().Forget();
}

void ContentPanel::Remove()
{
    // The handlers capture `this`, so they are disconnected before the base class takes the panel
    // down; an event in between would otherwise write to widgets that are going away.
    _subscriptions.Clear();
    TestPanel::Remove();
}

void ContentPanel::Build()
{
    const auto topBar = _root->Add().WithStyle("flex-direction: row; margin-bottom: 10px");
    _refreshButton = AddButton(topBar, "Refresh", [this] { LoadContent().Forget(); }, "margin: 0 8px 0 0");
    _checkUpdatesButton = AddButton(topBar, "Check Updates", [this] { OnCheckUpdates().Forget(); }, "margin: 0");
    _signOutButton = AddButton(
        topBar, "Sign Out",
        [this] {
            // The callback is optional, and calling an empty std::function would throw
            // std::bad_function_call.
            if (_onSignOut)
                _onSignOut();
        },
        "margin: 0 0 0 auto");

    _tabBar = _root->Add().WithStyle("flex-direction: row; margin-bottom: 10px");
    // The second string of each pair is the key that ShowTab compares, and "tab-" plus that key is
    // the button's name, by which ShowTab finds the one to embolden. A new tab needs an entry here
    // and a branch there. Capturing `tab` is enough, as it points to a string literal.
    for (const auto& [title, tab] :
         {std::pair{"Courses", "courses"}, {"Scenarios", "scenarios"}, {"Test", "test"}, {"Device", "device"}})
        AddButton(
            _tabBar, title, [this, tab] { ShowTab(tab); }, "margin: 0 6px 0 0")
            ->SetName(std::string("tab-") + tab);
    _tabContent = _root->Add<Toolkit::ScrollView>().WithName("content-tab").WithStyle("flex-grow: 1");
}

Task<> ContentPanel::LoadContent()
{
    SetStatus("Loading content...");
    try {
        co_await _platform->Downloads()->CleanupTempFilesAsync();
        // A device that cannot be loaded does not stop the content from loading; the panel then
        // keeps the device data it had.
        if (const auto device = co_await _platform->Auth()->LoadCurrentDeviceAsync(); device.IsSuccess) {
            _currentDevice = device.Value;
            UpdateSignOutButtonVisibility();
        }
        const auto clients = co_await _platform->Content()->GetClientsAsync();
        const auto scenarios = co_await _platform->Content()->GetScenariosAsync();
        const auto courses = co_await _platform->Content()->GetCoursesAsync();
        if (IsRemoved())
            co_return;
        // Reports the first failure only, in the order clients, scenarios, courses. Nothing has
        // been assigned yet, so after a failure the lists still hold the earlier content.
        const auto failure = !clients.IsSuccess     ? "Failed to load clients: " + clients.Error
                             : !scenarios.IsSuccess ? "Failed to load scenarios: " + scenarios.Error
                             : !courses.IsSuccess   ? "Failed to load courses: " + courses.Error
                                                    : std::string();
        if (!failure.empty()) {
            SetStatus(failure);
            co_return;
        }
        _clients = clients.Value;
        _scenarios = scenarios.Value;
        _courses = courses.Value;
        // Joins the download state to the scenarios just stored, so it has to come after the
        // assignment above. The tabs draw their rows from this joined list, not from _scenarios.
        _scenariosWithStatus = co_await _platform->Downloads()->GetScenariosWithStatusAsync(_scenarios);
        if (IsRemoved())
            co_return;
        SetStatus(fmt::format("Loaded {} scenarios, {} courses", _scenarios.size(), _courses.size()));
        ShowTab(_currentTab);
    } catch (const std::exception& error) {
        SetStatus(std::string("ERROR: ") + error.what());
    }
}

// All four lists are taken from one snapshot, so the courses, scenarios and download states shown
// together belong together. The status line is left as it is.
void ContentPanel::ApplySnapshot(const ContentSnapshot& snapshot)
{
    _clients = snapshot.Clients;
    _courses = snapshot.Courses;
    _scenarios = snapshot.Scenarios;
    _scenariosWithStatus = snapshot.ScenariosWithStatus;
    UpdateSignOutButtonVisibility();
    ShowTab(_currentTab);
}

void ContentPanel::UpdateSignOutButtonVisibility()
{
    // A device registered anonymously gets no sign-out button. The registration is read from the
    // device service each time, not from _currentDevice, which may still be unset.
    _signOutButton->SetDisplayed(_platform->Device()->CurrentRegistration() != DeviceRegistration::RegisteredAnonymous);
}

void ContentPanel::OnDeviceUpdated(const DeviceData& device)
{
    _currentDevice = device;
    UpdateSignOutButtonVisibility();
    // Only the device tab shows this data; rebuilding another tab would throw its rows away for
    // nothing.
    if (_currentTab == "device")
        ShowTab("device");
}

// Rebuilds the whole tab, also when it is the current one, which is how the other methods refresh
// the view after their data has changed.
void ContentPanel::ShowTab(const std::string& tab)
{
    _currentTab = tab;
    _tabContent->Clear();
    // The entries refer to rows that Clear has just removed. Emptied together with them, the map
    // holds only rows on display, and events for other scenarios find no entry.
    _scenarioUIs.clear();
    for (const auto& button : _tabBar->Children())
        button->Style().Parse(button->Name() == "tab-" + tab ? "font-weight: bold" : "font-weight: normal");
    // Unset until content has first arrived, by load or by snapshot. The tab builders below
    // dereference it without a test of their own, so they may be called only past this point.
    if (!_scenariosWithStatus) {
        AddNote("Loading...");
        return;
    }
    if (tab == "courses")
        BuildCoursesTab();
    else if (tab == "scenarios")
        BuildScenariosTab();
    else if (tab == "test")
        BuildTestTab();
    else if (tab == "device")
        BuildDeviceTab();
}

void ContentPanel::AddNote(const std::string& text)
{
    AddLabel(_tabContent, text);
}

void ContentPanel::BuildCoursesTab()
{
    if (_courses.empty()) {
        AddNote("No courses found");
        return;
    }
    for (const auto& course : _courses) {
        AddLabel(_tabContent, "Course: " + course.Name,
                 "font-size: 16px; font-weight: bold; margin-top: 15px; margin-bottom: 5px");
        if (!course.Description.empty())
            AddLabel(_tabContent, course.Description, "margin-bottom: 10px");
        if (course.Scenarios.empty())
            AddNote("  No scenarios");
        for (const auto& summary : course.Scenarios) {
            // A course lists only summaries, so the entry with the download state is looked up by
            // DraftId. A course scenario without such an entry gets no row, and neither does a
            // tutorial.
            const auto entry = std::ranges::find_if(*_scenariosWithStatus, [&](const auto& candidate) {
                return candidate.Scenario.DraftId == summary.DraftId;
            });
            if (entry != _scenariosWithStatus->end() && !IsSet(entry->Scenario.Tutorial))
                BuildScenarioItem(*entry);
        }
    }
}

void ContentPanel::BuildScenariosTab()
{
    // Counts rows, not entries: the list may be full and still yield no row here, and then the
    // note has to appear.
    bool any = false;
    for (const auto& entry : *_scenariosWithStatus) {
        const auto& summary = entry.Scenario;
        // Test scenarios have a tab of their own, those that are not standalone are left to the
        // courses, and tutorials appear in no tab.
        if (IsSet(summary.Testing) || IsSet(summary.Tutorial) || !summary.IsStandalone())
            continue;
        BuildScenarioItem(entry);
        any = true;
    }
    if (!any)
        AddNote("No standalone scenarios found");
}

void ContentPanel::BuildTestTab()
{
    bool any = false;
    for (const auto& entry : *_scenariosWithStatus) {
        if (!IsSet(entry.Scenario.Testing) || IsSet(entry.Scenario.Tutorial))
            continue;
        BuildScenarioItem(entry);
        any = true;
    }
    if (!any)
        AddNote("No test scenarios found");
}

void ContentPanel::BuildScenarioItem(const ScenarioWithStatus& entry)
{
    const ScenarioSummary& summary = entry.Scenario;
    const ScenarioKey key = GetKey(summary);
    const auto row =
        _tabContent->Add()
            .WithClass("scenario-row")
            .WithStyle("flex-direction: row; margin-bottom: 10px; padding: 5px; background-color: rgb(51, 51, 51)");

    const auto logo = row->Add().WithStyle(
        "width: 40px; height: 40px; margin-right: 5px; background-color: rgb(77, 77, 77); background-size: contain");
    // The buying client goes before the scenario's own client. Since the last choice is a literal,
    // the whole expression yields a temporary string, which the reference keeps alive to the end
    // of the method.
    const auto& clientId = summary.BuyingClient ? summary.BuyingClient->Id : summary.Client ? summary.Client->Id : "";
    const auto client = std::ranges::find(_clients, clientId, &ClientData::Id);
    // A client that is not in the list, or has no mobile logo, leaves the grey box.
    if (client != _clients.end() && !client->LogoMobileUrl.empty())
        LoadImage(logo, client->LogoMobileUrl).Forget();
    const auto thumbnail = row->Add().WithStyle(
        "width: 80px; height: 60px; margin-right: 10px; background-color: rgb(77, 77, 77); background-size: cover");
    if (!summary.ImageUrl.empty())
        LoadImage(thumbnail, summary.ImageUrl).Forget();

    const auto info = row->Add().WithStyle("flex-grow: 1; flex-basis: 0");
    AddLabel(info, summary.Name, fmt::format("font-weight: bold; {}", RowText));
    ScenarioUI ui{.Container = row};
    ui.StatusLabel = AddLabel(info, GetStatusText(entry), fmt::format("font-size: 10px; {}", RowText))
                         .WithClass("scenario-row__status");
    const auto buttons = info->Add().WithStyle("flex-direction: row; margin-top: 5px");
    constexpr std::string_view Compact = "margin: 0 6px 0 0; padding: 4px 10px";
    // The queue decides before the stored state does. A downloaded scenario with an update shows
    // Update and Delete; once that update is queued, only Cancel remains.
    const bool isBusy = IsQueuedOrDownloading(entry);
    // The button callbacks copy the summary or the key, because `entry` belongs to a list that the
    // next load or snapshot replaces while the row may still be clicked.
    ui.DownloadBtn = AddButton(
        buttons, entry.HasUpdate ? "Update" : "Download", [this, summary] { OnDownload(summary).Forget(); }, Compact);
    ui.DownloadBtn->SetDisplayed(!isBusy && (!entry.IsDownloaded || entry.HasUpdate));
    ui.CancelBtn = AddButton(buttons, "Cancel", [this, key] { OnCancel(key); }, Compact);
    ui.CancelBtn->SetDisplayed(isBusy);
    ui.RetryBtn = AddButton(buttons, "Retry", [this, summary] { OnRetry(summary).Forget(); }, Compact);
    // A fresh row never offers Retry; only a Failed event brings the button up.
    ui.RetryBtn->SetDisplayed(false);
    ui.DeleteBtn = AddButton(buttons, "Delete", [this, key] { OnDelete(key).Forget(); }, Compact);
    ui.DeleteBtn->SetDisplayed(!isBusy && entry.IsDownloaded);
    ui.ProgressBar = info->Add<Toolkit::ProgressBar>().WithStyle("margin-top: 5px");
    // A queued scenario has Cancel but no bar, which appears once files are being fetched.
    ui.ProgressBar->SetDisplayed(entry.QueueStatus == DownloadStatus::Downloading);
    if (entry.DownloadProgress)
        ui.ProgressBar->SetValue(*entry.DownloadProgress);
    // Stored last, when every widget is set, since OnDownloadStateChanged uses them without
    // testing for null.
    _scenarioUIs[key.Value] = ui;
}

std::string ContentPanel::GetStatusText(const ScenarioWithStatus& entry)
{
    // The queue status is tested first, as a scenario whose update is on its way is downloaded as
    // well and would otherwise read "Downloaded (Update available)".
    if (entry.QueueStatus == DownloadStatus::Queued)
        return "Status: Queued";
    if (entry.QueueStatus == DownloadStatus::Downloading)
        return "Status: Downloading";
    if (entry.IsDownloaded)
        return entry.HasUpdate ? "Status: Downloaded (Update available)" : "Status: Downloaded";
    return "Status: Not downloaded";
}

Task<> ContentPanel::OnDownload(ScenarioSummary summary)
{
    // Copied before the call, because the order in which arguments are evaluated is not fixed and
    // the summary may be moved from before its name is read.
    const std::string name = summary.Name;
    co_await EnqueueAsync(std::move(summary), "Queueing " + name + " for download...",
                          "Queued " + name + " for download");
}

Task<> ContentPanel::OnRetry(ScenarioSummary summary)
{
    const std::string name = summary.Name;
    co_await EnqueueAsync(std::move(summary), "Retrying download for " + name + "...", "Retrying " + name);
}

// The parameters are taken by value, so they live in the coroutine's frame; references to a
// caller's strings could dangle after the first co_await.
Task<> ContentPanel::EnqueueAsync(ScenarioSummary summary, std::string queueing, std::string queued)
{
    SetStatus(queueing);
    try {
        // The row has only a summary, while the queue takes the full scenario, so that is fetched
        // first.
        const auto scenario = co_await _platform->Content()->GetScenarioByIdAsync(summary.Id);
        if (IsRemoved())
            co_return;
        if (!scenario.IsSuccess) {
            SetStatus("Failed to fetch scenario: " + scenario.Error);
            co_return;
        }
        // A refusal (offline, too little space) arrives as a Failed event before the enqueue returns; the status
        // line then keeps what that event wrote.
        _enqueueingKey = GetKey(summary).Value;
        // Clears what an earlier attempt left, or its refusal would keep the "Queued" text from
        // being shown for this one.
        _refusal.reset();
        _platform->Downloads()->EnqueueDownload(scenario.Value, MediaSize::High);
        // Cleared right after the call, so that a failure later in the download does not count as
        // a refusal. The catch below clears it too, for an enqueue that throws.
        _enqueueingKey.clear();
        if (!_refusal)
            SetStatus(queued);
    } catch (const std::exception& error) {
        _enqueueingKey.clear();
        SetStatus(std::string("ERROR: ") + error.what());
    }
}

// Writes no status itself: the buttons and the status line change when the Cancelled event
// arrives.
void ContentPanel::OnCancel(const ScenarioKey& key)
{
    _platform->Downloads()->CancelDownload(key);
}

// The key is taken by value, because the button callback that holds the original can be destroyed
// by a rebuild of the tab during the wait.
Task<> ContentPanel::OnDelete(ScenarioKey key)
{
    SetStatus("Deleting scenario...");
    try {
        const auto deleted = co_await _platform->Downloads()->DeleteScenarioAsync(key);
        if (IsRemoved())
            co_return;
        if (!deleted.IsSuccess) {
            SetStatus("Delete failed: " + deleted.Error);
            co_return;
        }
        SetStatus("Scenario deleted");
        // Deleting changes the download state but not the list of scenarios, so only the states
        // are asked for again, and the row then offers Download.
        _scenariosWithStatus = co_await _platform->Downloads()->GetScenariosWithStatusAsync(_scenarios);
        if (!IsRemoved())
            ShowTab(_currentTab);
    } catch (const std::exception& error) {
        SetStatus(std::string("ERROR: ") + error.what());
    }
}

void ContentPanel::OnDownloadStateChanged(const DownloadQueueEvent& event)
{
    const std::string error = event.Error.empty() ? "Unknown error" : event.Error;
    // The key is set only while EnqueueAsync is inside its call to the service, so a failure that
    // matches it is a refusal. It is noted before the return below, which applies when the
    // scenario has no row on display.
    if (event.Status == DownloadStatus::Failed && !_enqueueingKey.empty() && event.Key.Value == _enqueueingKey)
        _refusal = error;
    const auto found = _scenarioUIs.find(event.Key.Value);
    // Most events may concern scenarios outside the current tab; their state shows when a tab is
    // next built from the lists. Pending changes nothing in a row.
    if (event.Key.Value.empty() || found == _scenarioUIs.end() || event.Status == DownloadStatus::Pending)
        return;
    const ScenarioUI& ui = found->second;
    // Sets all five widgets at once, so nothing is left over from the previous state. Downloading,
    // for instance, passes true for cancel and progress only, which also hides a Retry left by a
    // failure.
    const auto show = [&](bool download, bool cancel, bool remove, bool retry, bool progress) {
        ui.DownloadBtn->SetDisplayed(download);
        ui.CancelBtn->SetDisplayed(cancel);
        ui.DeleteBtn->SetDisplayed(remove);
        ui.RetryBtn->SetDisplayed(retry);
        ui.ProgressBar->SetDisplayed(progress);
    };
    switch (event.Status) {
    case DownloadStatus::Queued:
        ui.StatusLabel->SetText("Status: Queued");
        show(false, true, false, false, false);
        break;
    case DownloadStatus::Downloading:
        // With 3 of 12 files done this reads "Status: Downloading (3/12 files)", while the bar
        // takes its value from the event's own progress.
        ui.StatusLabel->SetText(
            fmt::format("Status: Downloading ({}/{} files)", event.FilesCompleted, event.TotalFiles));
        show(false, true, false, false, true);
        ui.ProgressBar->SetValue(event.Progress);
        break;
    case DownloadStatus::Completed:
        ui.StatusLabel->SetText("Status: Downloaded");
        show(false, false, true, false, false);
        SetStatus("Download completed: " + event.Key.Value);
        break;
    case DownloadStatus::Failed:
        ui.StatusLabel->SetText("Status: Failed (" + error + ")");
        show(false, false, false, true, false);
        SetStatus("Download failed: " + error);
        break;
    case DownloadStatus::Cancelled:
        ui.StatusLabel->SetText("Status: Cancelled");
        show(true, false, false, false, false);
        SetStatus("Download cancelled");
        break;
    case DownloadStatus::Pending: break;
    }
}

Task<> ContentPanel::OnCheckUpdates()
{
    SetStatus("Checking for updates...");
    try {
        const auto changes = co_await _platform->Content()->CheckForChangesAsync();
        if (IsRemoved())
            co_return;
        if (!changes.IsSuccess) {
            SetStatus("Check failed: " + changes.Error);
            co_return;
        }
        const auto& found = changes.Value;
        SetStatus(fmt::format("Changes: Clients={}, Courses={}, Scenarios={}", found.ClientsChanged ? "True" : "False",
                              found.CoursesChanged ? "True" : "False", found.ScenariosChanged ? "True" : "False"));
        // Without changes the line above stays; with them, LoadContent soon replaces it with its
        // own messages.
        if (found.HasChanges())
            co_await LoadContent();
    } catch (const std::exception& error) {
        SetStatus(std::string("ERROR: ") + error.what());
    }
}

void ContentPanel::BuildDeviceTab()
{
    // Set by a successful load of the device or by a DeviceUpdated event; until then there are no
    // fields to show.
    if (!_currentDevice) {
        AddNote("No device data available");
        AddNote("(Device data is only available for registered shared devices)");
        return;
    }
    const DeviceData& device = *_currentDevice;
    AddLabel(_tabContent, "Device Information", "font-size: 18px; font-weight: bold; margin-bottom: 10px");
    AddDeviceRow("Device ID:", OrDash(device.Id));
    AddDeviceRow("Device Name:", OrDash(device.Name));
    AddDeviceRow("Client Name:", OrDash(device.ClientName));
    AddDeviceRow("Registration Mode:", EnumName(device.Registration));
    // For this flag and the next, a missing value reads "false", so the tab does not tell it from
    // one that was set to false.
    AddDeviceRow("Sign Out After Sleep:", IsSet(device.SignOutAfterSleep) ? "true" : "false");
    AddDeviceRow("Disable Delete Download:", IsSet(device.DisableDeleteDownload) ? "true" : "false");
    if (device.Groups.empty()) {
        AddDeviceRow("Groups:", "None");
    } else {
        AddLabel(_tabContent, "Groups:", "font-weight: bold; margin-top: 10px");
        for (const auto& group : device.Groups)
            AddLabel(_tabContent, fmt::format("  • {} ({} users)", group.Name, group.Users.size()),
                     "margin-left: 10px");
    }
    AddButton(_tabContent, "Refresh Device Data", [this] { RefreshDeviceData().Forget(); }, "margin-top: 20px");
}

void ContentPanel::AddDeviceRow(const std::string& label, const std::string& value)
{
    const auto row = _tabContent->Add().WithStyle("flex-direction: row; margin-bottom: 5px");
    AddLabel(row, label, "width: 200px; font-weight: bold");
    AddLabel(row, value);
}

Task<> ContentPanel::RefreshDeviceData()
{
    SetStatus("Refreshing device data...");
    try {
        const auto device = co_await _platform->Auth()->LoadCurrentDeviceAsync();
        if (IsRemoved())
            co_return;
        if (!device.IsSuccess) {
            SetStatus("Failed to refresh: " + device.Error);
            co_return;
        }
        // Stored before ShowTab, which builds the rows from _currentDevice.
        _currentDevice = device.Value;
        ShowTab("device");
        SetStatus("Device data refreshed");
    } catch (const std::exception& error) {
        SetStatus(std::string("Error: ") + error.what());
    }
}

// Runs unawaited, once for each picture, so rows appear at once and fill in as files arrive. Both
// parameters are by value, because the caller's row code has long returned by then.
Task<> ContentPanel::LoadImage(Ref<> target, std::string url)
{
    if (url.empty())
        co_return;
    try {
        const auto file = co_await _platform->Downloads()->DownloadCachedImageAsync(url, ImageKey(url));
        if (!file.IsSuccess || !target)
            co_return;
        // A file that cannot be read as a picture gives an empty result and leaves the box plain,
        // like a failed download.
        if (const auto picture =
                Engine::Texture::Load(file.Value, {.MipMaps = true, .Filter = Engine::TextureFilter::Trilinear}))
            target->Style().SetBackgroundImage(picture);
    } catch (const std::exception&) {
        // A picture that does not come leaves the plain box.
    }
}

} // namespace ViviruZI::DevTools
