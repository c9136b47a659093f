/*
 * Turns commands from a remote class into popups and, once the user accepts, into navigation. A
 * start command is looked up in the current content, its pictures are loaded, and a popup offers
 * the scenario. Its start button leads to StartRemoteScenarioFromPopup, which clears away a
 * running player or open details before it pushes the new details. Subscribe must be called once
 * the object is held by a shared pointer, since its callbacks use weak_from_this.
 */
#include "Application/Presentation/Routing/RemoteClassCommands.h"

#include "AppConfig/RuntimeSettings.h"
#include "Application/LogCategories.h"
#include "Application/Presentation/Navigation/Navigator.h"
#include "Application/Presentation/Screens/Player/PlayerPresenter.h"
#include "Application/Presentation/Screens/Scenario/ScenarioDetailsPresenter.h"
#include "Application/Presentation/Services/ImageCache.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Application/Presentation/Shell/MenuSurface.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Localization/L.h"
#include "Platform/PlatformClient.h"
#include "Platform/Records/ContentRecords.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IRemoteSessionCoordinator.h"
#include "Platform/SessionState.h"
#include "UI/Popups/ConfirmPopup.h"
#include "UI/Popups/RemoteStartScenarioPopup.h"

#include <algorithm>

namespace ViviruZI::Application {

namespace {

/// A picture that does not come leaves the popup without it.
Task<UI::Picture> LoadQuietly(Task<UI::Picture> loading)
{
    try {
        co_return co_await loading;
    } catch (const OperationCanceled&) {
        // Cancellation is passed on, so that it ends the caller too and does not pass for a
        // missing picture.
        throw;
    } catch (const std::exception&) {
        co_return nullptr;
    }
}

} // namespace

RemoteClassCommands::RemoteClassCommands(PresenterDependencies deps, std::shared_ptr<Navigator> navigator,
                                         std::shared_ptr<MenuSurface> menu)
    : _deps(std::move(deps)), _navigator(std::move(navigator)), _menu(std::move(menu))
{
}

void RemoteClassCommands::Subscribe()
{
    // The menu keeps this callback and may outlive this object, so it holds only a weak pointer.
    _menu->SetOnClassBannerClick([weak = weak_from_this()] {
        if (const auto self = weak.lock())
            self->ShowRemoteClassStartedPopup();
    });
    _subscriptions += _deps.Platform->Remote()->CommandReceived.Subscribe(
        [this](const RemoteCommand& command) { OnRemoteCommandReceived(command); });
}

void RemoteClassCommands::ShowRemoteClassStartedPopup()
{
    const UI::ConfirmPopupData data{.Title = L::Home_Message_RemoteClassStarted(),
                                    .ActionText = L::Home_Button_RemoteClassStarted(),
                                    .ActionColor = UI::BrandColors::Primary};
    // The callback holds the navigator itself, so the popup host is given back even when this
    // object has gone.
    const auto popup = std::make_shared<UI::ConfirmPopup>(data, nullptr, nullptr,
                                                          [navigator = _navigator] { navigator->ReleasePopupHost(); });
    const auto host = _navigator->AcquirePopupHost(_menu->Root());
    popup->Show(host.Host, host.SafeAreaBottom);
}

void RemoteClassCommands::OnRemoteCommandReceived(const RemoteCommand& command)
{
    // The branch is chosen by type at compile time. A new kind of command would land in the last
    // one and be logged as a ping until it gets a branch.
    std::visit(
        [this]<typename Command>(const Command& received) {
            if constexpr (std::is_same_v<Command, StartScenarioCommand>) {
                Log::Info(Logs::RemoteAppPresenter, "StartScenario received for scenarioId={}", received.ScenarioId);
                ShowRemoteStartScenarioPopup(received.ScenarioId).Forget();
            } else if constexpr (std::is_same_v<Command, StopScenarioCommand>) {
                Log::Info(Logs::RemoteAppPresenter, "StopScenario received (no handler wired)");
            } else {
                Log::Info(Logs::RemoteAppPresenter, "Ping received");
            }
        },
        command);
}

// The id is taken by value, because the command it came from may be gone once the coroutine has
// suspended.
Task<> RemoteClassCommands::ShowRemoteStartScenarioPopup(std::string scenarioId)
{
    const auto content = _deps.Platform->Content()->CurrentContent();
    const ScenarioSummary* found = nullptr;
    if (content) {
        const auto& scenarios = content->Scenarios;
        // The whole list is searched by draft id before any plain id counts. If one scenario has
        // the id as its Id and a later one as its DraftId, the later one is chosen.
        auto match = std::ranges::find(scenarios, scenarioId, &ScenarioSummary::DraftId);
        if (match == scenarios.end())
            match = std::ranges::find(scenarios, scenarioId, &ScenarioSummary::Id);
        if (match != scenarios.end())
            found = &*match;
    }
    if (!found) {
        Log::Warning(Logs::RemoteStartScenario, "scenario not found in CurrentContent for id={}", scenarioId);
        co_return;
    }
    // Copied, so that nothing after the waits below reads through a pointer into the content's
    // list.
    const ScenarioSummary scenario = *found;
    const std::string keyValue = ScenarioKey(scenario.DraftId, scenario.Testing.value_or(false)).Value;

    // A negative stored score counts as 0.
    const int local = std::max(LocalHighscoreHandler::GetHighScore(keyValue), 0);
    const auto& claims = _deps.Platform->Session()->Claims();
    const bool anonymous =
        _deps.RuntimeSettings->AccessType == AppConfig::AccessType::Anonymous || (claims && claims->IsAnonymous);
    // With 60 from the platform and 45 on this device, a signed-in user sees 60 and an anonymous
    // one 45. Without a platform score, 0 is compared instead.
    const int rating = anonymous ? local : std::max(scenario.Highscore.value_or(0), local);

    UI::Picture thumbnail, logo;
    // The pictures load one after the other, and the popup waits for both; a failed one is null
    // and holds nothing up.
    if (!scenario.ImageUrl.empty())
        thumbnail = co_await LoadQuietly(_deps.ImageCache->GetAsync(scenario.ImageUrl));
    if (scenario.Client && !scenario.Client->Id.empty())
        logo = co_await LoadQuietly(_deps.ImageCache->GetClientLogoAsync(scenario.Client->Id));

    // Asked only after the loading, during which the user may have entered or left the player.
    const bool inPlayer = _navigator->CurrentScreen() == AppScreen::Player;
    const UI::RemoteStartScenarioPopupData data{
        .Title = L::Home_Message_RemoteClassStartScenario(),
        .Notification = inPlayer ? L::Home_Notification_RemoteClassStartScenario() : std::string(),
        .StartText = L::Home_Button_RemoteClassStartScenarioStart(),
        .DeclineText = L::Home_Button_RemoteClassStartScenarioDecline(),
        .StartColor = UI::BrandColors::Primary,
        .ScenarioTitle = scenario.Name,
        .Thumbnail = thumbnail,
        .ClientLogo = logo,
        .Rating = rating,
    };
    const auto popup = std::make_shared<UI::RemoteStartScenarioPopup>(
        data,
        [weak = weak_from_this(), keyValue] {
            if (const auto self = weak.lock())
                self->StartRemoteScenarioFromPopup({.KeyValue = keyValue, .AutoStart = true}).Forget();
        },
        nullptr, [navigator = _navigator] { navigator->ReleasePopupHost(); });
    const auto host = _navigator->AcquirePopupHost(_menu->Root());
    popup->Show(host.Host, host.SafeAreaBottom);
}

Task<> RemoteClassCommands::StartRemoteScenarioFromPopup(ScenarioDetailsLaunch launch)
{
    // Both are read before the abort and the reset, which can change the current screen.
    const bool fromDetails = _navigator->CurrentScreen() == AppScreen::ScenarioDetails;
    const bool fromPlayer = _navigator->CurrentScreen() == AppScreen::Player;
    if (fromPlayer) {
        // The shared pointer keeps the player's presenter alive until its abort is finished.
        if (const auto player = std::dynamic_pointer_cast<PlayerPresenter>(_navigator->CurrentPresenter())) {
            co_await player->AbortForRemoteTakeoverAsync();
        }
    }
    // From the details the reset is needed as well, or the new details would be stacked on the
    // old. From other screens the details are simply pushed, and going back returns there.
    if (fromPlayer || fromDetails) {
        // Leaving the player ends its scene at the frame's end; the details come after it has gone.
        _navigator->Reset(AppScreen::Home);
        co_await NextFrame();
    }
    // Reset takes no turn, so its fade to Home does not cause this push to be refused.
    _navigator->Push(AppScreen::ScenarioDetails, launch);
}

} // namespace ViviruZI::Application
