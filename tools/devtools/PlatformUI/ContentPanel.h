#pragma once

#include "TestPanel.h"

#include "Core/Async/Task.h"
#include "Core/Subscription.h"
#include "Data/Account/ClientData.h"
#include "Data/Account/DeviceData.h"
#include "Data/Content/CourseData.h"
#include "Platform/Records/ContentRecords.h"
#include "Platform/Records/DownloadRecords.h"

#include <map>
#include <optional>
#include <vector>

namespace ViviruZI::Toolkit {
class ProgressBar;
class ScrollView;
} // namespace ViviruZI::Toolkit

namespace ViviruZI::DevTools {

/// The last panel of the platform test screen: the catalogue in tabs, each scenario with the buttons of the download
/// queue, which follow the queue's events as they come, and the registered device.
class ContentPanel : public TestPanel, public std::enable_shared_from_this<ContentPanel> {
public:
    /// The widgets of one scenario row.
    struct ScenarioUI {
        Ref<> Container;
        Ref<Label> StatusLabel;
        Ref<Button> DownloadBtn;
        Ref<Button> CancelBtn;
        Ref<Button> DeleteBtn;
        Ref<Button> RetryBtn;
        Ref<Toolkit::ProgressBar> ProgressBar;
    };

    ContentPanel(std::shared_ptr<Platform::PlatformClient> platform, const Ref<>& parent, StatusCallback onStatus,
                 std::function<void()> onSignOut);

    /// Call once the panel is owned, to fill it.
    void Open();
    void Remove() override;
    void ShowTab(const std::string& tab);

    static std::string GetStatusText(const Platform::ScenarioWithStatus& entry);

private:
    void Build();
    Task<> LoadContent();
    void ApplySnapshot(const Platform::ContentSnapshot& snapshot);
    void UpdateSignOutButtonVisibility();
    void OnDeviceUpdated(const DeviceData& device);
    void OnDownloadStateChanged(const Platform::DownloadQueueEvent& event);

    void BuildCoursesTab();
    void BuildScenariosTab();
    void BuildTestTab();
    void BuildDeviceTab();
    void BuildScenarioItem(const Platform::ScenarioWithStatus& entry);
    void AddDeviceRow(const std::string& label, const std::string& value);
    void AddNote(const std::string& text);

    Task<> OnDownload(ScenarioSummary summary);
    Task<> OnRetry(ScenarioSummary summary);
    Task<> EnqueueAsync(ScenarioSummary summary, std::string queueing, std::string queued);
    void OnCancel(const ScenarioKey& key);
    Task<> OnDelete(ScenarioKey key);
    Task<> OnCheckUpdates();
    Task<> RefreshDeviceData();
    Task<> LoadImage(Ref<> target, std::string url);

    std::function<void()> _onSignOut;
    std::vector<ClientData> _clients;
    std::vector<CourseData> _courses;
    std::vector<ScenarioSummary> _scenarios;
    /// Nothing until the first load or snapshot; every tab says "Loading..." meanwhile.
    std::optional<std::vector<Platform::ScenarioWithStatus>> _scenariosWithStatus;
    std::optional<DeviceData> _currentDevice;
    Ref<> _tabBar;
    Ref<Toolkit::ScrollView> _tabContent;
    Ref<Button> _refreshButton;
    Ref<Button> _checkUpdatesButton;
    Ref<Button> _signOutButton;
    /// The rows of the current tab by key; a later row of the same key replaces an earlier one.
    std::map<std::string, ScenarioUI> _scenarioUIs;
    std::string _currentTab = "courses";
    /// The key being queued by a press, and how the queue refused it, if it did so at once.
    std::string _enqueueingKey;
    std::optional<std::string> _refusal;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::DevTools
