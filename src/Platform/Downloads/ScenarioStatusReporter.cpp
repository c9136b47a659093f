/*
 * Builds a report of the catalogue's scenarios and their download state and hands it to the cohort
 * service. A loop sends it periodically, and catalogue updates and finished downloads trigger
 * extra reports through the same `EmitOnceAsync`. That method joins three sources in
 * `BuildPayload`: the awaited statuses, the live queue, and the failed keys gathered from download
 * events. `Start` and `Stop` bracket the subscriptions, the loop and the failed keys, so the
 * failures remembered belong to one run.
 */
#include "Platform/Downloads/ScenarioStatusReporter.h"

#include "Core/Async/Waits.h"
#include "Core/Json/JsonValue.h"
#include "Core/Log.h"
#include "Core/Required.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

constexpr auto Interval = 10s;
/// The period in a cohort until the first report has been handed over.
constexpr auto FastRetry = 1s;

// An empty id or title goes out as a default `JsonValue`, not as an empty string.
JsonValue Entry(const ScenarioSummary& scenario, const char* downloadState, float progress)
{
    const auto text = [](const std::string& value) { return value.empty() ? JsonValue() : JsonValue(value); };
    return JsonObject{{"ScenarioId", text(scenario.Id)},
                      {"ScenarioTitle", text(scenario.Name)},
                      {"DownloadState", downloadState},
                      {"DownloadProgress", progress}};
}

} // namespace

ScenarioStatusReporter::ScenarioStatusReporter(std::shared_ptr<IDeviceService> deviceService,
                                               std::shared_ptr<ICohortService> cohortService,
                                               std::shared_ptr<IContentService> contentService,
                                               std::shared_ptr<IDownloadService> downloadService)
    : _deviceService(Required(std::move(deviceService), "deviceService")),
      _cohortService(Required(std::move(cohortService), "cohortService")),
      _contentService(Required(std::move(contentService), "contentService")),
      _downloadService(Required(std::move(downloadService), "downloadService"))
{
}

void ScenarioStatusReporter::Start()
{
    // `exchange` returns the old flag, so a second `Start` neither subscribes twice nor runs a
    // second loop.
    if (std::exchange(_started, true))
        return;

    // Reports sent from events run beside the loop and do not set its `firstSent`, so they do not
    // end the fast retries.
    _subscriptions += _contentService->ContentUpdated.Subscribe([this](const auto&) { EmitOnceAsync().Forget(); });
    _subscriptions += _downloadService->OnDownloadStateChanged.Subscribe(
        [this](const auto& change) { OnDownloadStateChanged(change); });
    Log::Info(Logs::ScenarioStatusReporter, "DeviceState pulse started ({}s)", Interval.count());
    LoopAsync(_loopCts.Renew()).Forget();
    Log::Info(Logs::ScenarioStatusReporter, "started");
}

void ScenarioStatusReporter::Stop()
{
    if (!std::exchange(_started, false))
        return;

    // The subscriptions go first, so that no later event can put a key back into the cleared
    // `_failed`.
    _subscriptions.Clear();
    _failed.clear();
    _loopCts.Cancel();
    Log::Info(Logs::ScenarioStatusReporter, "DeviceState pulse stopped");
    Log::Info(Logs::ScenarioStatusReporter, "stopped");
}

bool ScenarioStatusReporter::IsCohortActive() const
{
    const auto& device = _deviceService->CurrentDevice();
    return device && device->ActiveCohortDevice;
}

void ScenarioStatusReporter::OnDownloadStateChanged(const DownloadQueueEvent& change)
{
    using enum DownloadStatus;
    // The set is updated before the report below is started, so that report already shows the
    // failure. Any other status, such as that of a new attempt, takes the key out again.
    if (change.Status == Failed)
        _failed.insert(change.Key.Value);
    else
        _failed.erase(change.Key.Value);

    // Progress and other intermediate states wait for the next pulse.
    if (change.Status == Completed || change.Status == Failed || change.Status == Cancelled)
        EmitOnceAsync().Forget();
}

// The first report is tried at once, before any delay. The loop has no exit condition: it ends
// when `Delay`, which stands outside the `try`, throws on the token that `Stop` cancels. An error
// in one report is logged and the pulse goes on.
Task<> ScenarioStatusReporter::LoopAsync(CancellationToken token)
{
    for (bool firstSent = false;;) {
        try {
            firstSent |= co_await EmitOnceAsync();
        } catch (const std::exception& error) {
            LogFailure(Logs::ScenarioStatusReporter, "EmitOnce failed (continuing)", error);
        }
        // In a cohort with nothing handed over yet, the wait is 1 s; after the first success, or
        // outside a cohort, it is 10 s. Joining a cohort may therefore go unnoticed for up to 10
        // s.
        co_await Delay(IsCohortActive() && !firstSent ? FastRetry : Interval, token);
    }
}

Task<bool> ScenarioStatusReporter::EmitOnceAsync()
{
    if (!IsCohortActive())
        co_return false;

    const auto content = _contentService->CurrentContent();
    if (!content) {
        Log::Info(Logs::ScenarioStatusReporter, "EmitOnce SKIPPED — no content snapshot yet");
        co_return false;
    }

    std::vector<ScenarioWithStatus> scenarios;
    try {
        scenarios = co_await _downloadService->GetScenariosWithStatusAsync(content->Scenarios);
    } catch (const std::exception& error) {
        Log::Warning(Logs::ScenarioStatusReporter, "status fetch failed: {}", error.what());
        co_return false;
    }

    Log::Info(Logs::ScenarioStatusReporter, "emitting DeviceState — {} scenarios", scenarios.size());
    // The update is not awaited, so true means that the report was handed over, not that it
    // arrived.
    _cohortService->UpdateDeviceStateAsync(BuildPayload(scenarios)).Forget();
    co_return true;
}

// The queue outranks the stored status: a scenario queued at 0.4 is reported as "Downloading" with
// 0.4 even if `IsDownloaded` is set. A failed key counts only when the scenario is neither queued
// nor downloaded.
JsonValue ScenarioStatusReporter::BuildPayload(const std::vector<ScenarioWithStatus>& scenarios) const
{
    std::map<std::string, float> progressByKey;
    for (const auto& queued : _downloadService->GetQueueSnapshot())
        progressByKey[queued.Key.Value] = queued.Progress;

    JsonArray entries;
    for (const auto& status : scenarios) {
        const auto key = GetKey(status.Scenario).Value;
        if (progressByKey.contains(key))
            entries.push_back(Entry(status.Scenario, "Downloading", progressByKey[key]));
        else if (status.IsDownloaded)
            entries.push_back(Entry(status.Scenario, "Downloaded", 1));
        else
            entries.push_back(Entry(status.Scenario, _failed.contains(key) ? "Failed" : "NotDownloaded", 0));
    }
    return entries;
}

} // namespace ViviruZI::Platform
