/*
 * Puts a debug panel on show at once and brings it to life when the platform client is ready.
 * `ConnectAsync` waits for the client, keeps its event service, subscribes to the three buttons
 * and loads the first list. Every action then goes through `Run`, which lets one through at a
 * time, and `RunAsync`, which logs its errors. Ageing the tokens and flushing both end with a
 * refresh, so the panel shows the queue as they left it.
 */
#include "AttemptQueueHost.h"

#include "../LogCategories.h"
#include "Application/Bootstrap/AppBootstrap.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Headset.h"
#include "Engine/Scene/Node.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IEventService.h"
#include "Toolkit/Panels/Document.h"
#include "UI/Utils/ScreenMetrics.h"
#include "Utils/DeviceDetect.h"

#include <fmt/format.h>

namespace ViviruZI::DevTools {

using Toolkit::PanelSettings;
using Row = UI::VRAttemptQueueDebugPanel::Row;

namespace {

const Toolkit::Vec2 PanelSize{900, 440};

Row RowOf(const PendingAttemptInfo& attempt)
{
    // The first 8 characters are enough to tell rows apart by eye; a shorter id is shown whole.
    return {.ShortId = attempt.Id.substr(0, 8),
            .Age = AttemptQueueHost::DescribeAge(attempt.Age()),
            .Retries = attempt.RetryCount,
            .EventCount = attempt.EventCount,
            .ScenarioIds = attempt.ScenarioIds,
            .AccessExpired = attempt.AccessTokenExpired,
            .RefreshExpired = attempt.RefreshTokenExpired,
            .Reported = attempt.LostReported};
}

} // namespace

AttemptQueueHost::AttemptQueueHost(Engine::Handle<Application::AppBootstrap> bootstrap)
    : _bootstrap(std::move(bootstrap))
{
}

std::string AttemptQueueHost::DescribeAge(std::chrono::duration<double> age)
{
    // A negative age, as after a clock set back, counts as 0. Divisions round down: 119 s gives "1
    // min" and 90000 s gives "1 d".
    const auto seconds = std::max<long>(0, static_cast<long>(age.count()));
    if (seconds < 60)
        return fmt::format("{} s", seconds);
    if (seconds < 3600)
        return fmt::format("{} min", seconds / 60);
    if (seconds < 86400)
        return fmt::format("{} h", seconds / 3600);
    return fmt::format("{} d", seconds / 86400);
}

void AttemptQueueHost::Start()
{
    // The panel must exist before `PlacePanel` takes its root. It stays without rows until the
    // first refresh.
    _panel.emplace();
    PlacePanel();
    ConnectAsync().Forget();
}

void AttemptQueueHost::PlacePanel()
{
    auto& node = GetNode();
    if (Engine::Headset::Current()) {
        // 1.8 m wide, a little below the eyes and 1.6 m ahead, where the controller's ray reaches it comfortably; the
        // room is grey, so that the panel's dark back stands out.
        Engine::Camera::Main()->SetBackgroundColor({0.27f, 0.29f, 0.34f, 1});
        node.SetPosition(Engine::Camera::Main()->GetNode().Position() + Engine::Vec3(0, -0.15f, 1.6f));
        _panel->Root()->Style().SetSize(PanelSize.x, PanelSize.y);
        // 900 / 1.8 is 500 panel units to the metre, so the height of 440 comes to 0.88 m.
        node.Add<Toolkit::Document>(PanelSettings::World(PanelSize.x / 1.8f)).Root()->Add(_panel->Root());
        return;
    }
    // On a flat screen it is the whole screen.
    const Toolkit::Vec2 screen = Utils::DeviceDetect::IsTablet() ? UI::ScreenMetrics::Tablet : UI::ScreenMetrics::Phone;
    _panel->Root()->Style().SetFlexGrow(1);
    node.Add<Toolkit::Document>(PanelSettings::ScaledScreen(screen, 0)).Root()->Add(_panel->Root());
}

Task<> AttemptQueueHost::ConnectAsync()
{
    const Engine::Handle<Application::AppBootstrap> bootstrap = _bootstrap;
    // The wait also ends when the bootstrap is gone or has failed, since no client would come
    // then. The condition uses a copy of the handle and not this component.
    co_await WaitUntil([bootstrap] { return !bootstrap || bootstrap->GetPlatform() || bootstrap->Failure(); },
                       DestroyToken());
    // Tells the three endings apart: only a client that is there lets the connection go on.
    if (!_bootstrap || !_bootstrap->GetPlatform()) {
        Log::Error(Logs::AttemptQueue, "The platform client did not start, so the queue cannot be read");
        co_return;
    }
    _events = _bootstrap->GetPlatform()->Events();
    _presses += _panel->OnRefreshClicked.Subscribe([this] { Run(&AttemptQueueHost::RefreshAsync); });
    _presses += _panel->OnExpireTokensClicked.Subscribe([this] { Run(&AttemptQueueHost::ExpireTokensAsync); });
    _presses += _panel->OnFlushClicked.Subscribe([this] { Run(&AttemptQueueHost::FlushAsync); });
    Run(&AttemptQueueHost::RefreshAsync);
}

void AttemptQueueHost::Run(Task<> (AttemptQueueHost::*action)())
{
    // A press during an action is dropped, not queued.
    if (!_isBusy)
        RunAsync(action).Forget();
}

Task<> AttemptQueueHost::RunAsync(Task<> (AttemptQueueHost::*action)())
{
    _isBusy = true;
    try {
        co_await (this->*action)();
    } catch (const OperationCanceled&) {
        // The actions wait on this component's `DestroyToken`, so a cancelled one leaves without
        // touching a member. `_isBusy` stays set, and no further action starts.
        co_return;
    } catch (const std::exception& error) {
        Log::Error(Logs::AttemptQueue, "{}", error.what());
    }
    // Reached after a logged error too, so that a failed action does not block the buttons.
    _isBusy = false;
}

Task<> AttemptQueueHost::RefreshAsync()
{
    const auto attempts = co_await _events->GetPendingAttemptsInfoAsync(DestroyToken());
    std::vector<Row> rows;
    for (const auto& attempt : attempts)
        rows.push_back(RowOf(attempt));
    _panel->Show(rows);
    Log::Info(Logs::AttemptQueue, "{} attempts waiting", rows.size());
}

Task<> AttemptQueueHost::ExpireTokensAsync()
{
    const int aged = co_await _events->DebugExpireQueuedAccessTokensAsync(DestroyToken());
    Log::Info(Logs::AttemptQueue, "Expired the access tokens of {} attempts", aged);
    // Awaited directly, because `Run` would ignore it while `_isBusy` is set for this action.
    co_await RefreshAsync();
}

Task<> AttemptQueueHost::FlushAsync()
{
    Log::Info(Logs::AttemptQueue, "Flushing");
    co_await _events->FlushPendingAttemptsAsync(DestroyToken());
    co_await RefreshAsync();
}

} // namespace ViviruZI::DevTools
