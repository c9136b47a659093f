/*
 * Runs the details screen of one scenario: it shows the panel at once, then loads the catalogue
 * and fills _loaded, the state that the button handlers, text changes and pictures work on.
 * ShowDetails pushes the gathered details to the panel whenever one of them changes. The primary
 * button goes through OnPrimaryAction, which admits one action at a time, to
 * PerformPrimaryActionAsync, which picks the step the scenario needs now. OnHide clears _loaded,
 * so work that outlasts the screen holds its own references.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioDetailsPresenter.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Common/AnotherDeviceHandOff.h"
#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Screens/Scenario/ScenarioLanguageChoice.h"
#include "Application/Presentation/Screens/Scenario/ScenarioLauncher.h"
#include "Application/Presentation/Screens/Scenario/ScenarioQuality.h"
#include "Application/Presentation/Screens/Scenario/ScenarioRoleplay.h"
#include "Application/Presentation/Services/ImageCache.h"
#include "Application/Presentation/Services/UserPreferences.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Platform/Services/IContentService.h"
#include "UI/Utils/EdgeSwipeManipulator.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {

// The base takes deps by move, so ScenarioRoleplay is built from the stored _deps and not from the
// emptied parameter.
ScenarioDetailsPresenter::ScenarioDetailsPresenter(PresenterDependencies deps, ScenarioDetailsLaunch launch)
    : ScrollingPanelPresenter(std::move(deps)),
      _scenarioKeyValue(std::move(launch.KeyValue)),
      _roleplay(std::make_shared<ScenarioRoleplay>(_deps, _scenarioKeyValue)),
      _autoStart(launch.AutoStart)
{
}

Task<> ScenarioDetailsPresenter::AnimateDismissAsync()
{
    return _panel ? _panel->DismissAsync() : CompletedTask();
}

void ScenarioDetailsPresenter::OnShow()
{
    // The panel is up before the scenario is known. Handlers that need _loaded are wrapped in
    // WhenLoaded and do nothing until then, while closing and the voice toggle work from the
    // start.
    BuildPanel(
        UI::ScreenLayout::ScenarioDetails,
        UI::ScenarioDetailsPanel::Actions{
            .OnClose = Back(),
            .OnDownload = WhenLoaded([this] { OnPrimaryAction(); }),
            .OnCancelDownload = WhenLoaded([this] { _loaded->Download->Cancel(); }),
            .OnDelete = WhenLoaded([this] {
                Showing::Run(_loaded->Download->DeleteAsync(), Logs::ScenarioDetailsPresenter, "Delete failed — ")
                    .Forget();
            }),
            .OnQualitySettings = WhenLoaded([this] { ChooseScenarioQuality(_loaded->Scenario, _loaded->Download); }),
            .OnPlayOnAnotherDevice = WhenLoaded([this] {
                // Offered only while no primary action is running, so a launch or download here
                // does not overlap with handing the scenario to another device.
                if (_loaded->PrimaryAction.IsCompleted())
                    ShowAnotherDeviceCode(_showing, Logs::ScenarioDetailsPresenter, _loaded->Scenario->Summary.Id);
            }),
            .OnVoiceToggle =
                [this](bool enabled) {
                    _deps.UserPreferences->SetVoiceControlEnabled(enabled);
                    _deps.Haptics->PlayLight();
                },
            .OnLanguageSettings = WhenLoaded([this] { _loaded->Language->ShowPopup(); }),
            .OnAiLearnMore = WhenLoaded([this] { _roleplay->OnAiLearnMore(); }),
        });
    if (!Utils::DeviceDetect::IsVR())
        Root()->AddManipulator<UI::EdgeSwipeManipulator>(Back());
    Showing::Run(LoadScenarioAsync(), Logs::ScenarioDetailsPresenter, "Failed to load scenario — ").Forget();
}

// Clearing _loaded also turns the WhenLoaded handlers back into no-ops.
void ScenarioDetailsPresenter::OnHide()
{
    _roleplay->Detach();
    _loaded.reset();
}

UI::Action ScenarioDetailsPresenter::WhenLoaded(UI::Action action)
{
    // The test belongs inside the lambda: handlers are wrapped in OnShow while _loaded is still
    // empty, so its state matters at the press, not at the wrapping.
    return [this, action] {
        if (_loaded)
            action();
    };
}

Task<> ScenarioDetailsPresenter::LoadScenarioAsync()
{
    const auto catalogue = co_await _showing->Await(LoadCatalogueAsync(_deps.Platform, _showing->Token()));
    // summary points into catalogue, so the local catalogue has to live as long as summary is
    // used. With no catalogue or no matching scenario the load ends here and _loaded stays empty.
    const auto* summary = catalogue ? FindScenario(*catalogue, _scenarioKeyValue) : nullptr;
    if (!summary)
        co_return;
    _deps.ImageCache->UpdateClients(catalogue->Clients);

    const auto scenario = std::make_shared<ScenarioOnScreen>(_showing, _panel, *summary);
    _loaded = Loaded{scenario, std::make_shared<ScenarioDownload>(scenario),
                     std::make_shared<ScenarioLanguageChoice>(scenario)};
    _loaded->Details = {.Id = scenario->Key.Value,
                        .ClientName = ClientName(*catalogue, summary->Client),
                        .Rating = GetHighscoreForDisplay(_deps, scenario->Key.Value, summary->Highscore),
                        .Tags = scenario->Key.Testing ? std::vector<std::string>{"Test"} : std::vector<std::string>(),
                        .IsRoleplay = summary->Kind == ScenarioKind::Roleplay,
                        .RoleplayDuration = ScenarioRoleplay::RoleplayDurationText(*summary).value_or(""),
                        .ShowPlayOnAnotherDevice = CanPlayOnAnotherDevice(*_deps.Platform)};
    // Subscribed before Apply is called below, so a text change raised there reaches ShowDetails.
    _loaded->TextsChanged = _loaded->Language->TextsChanged.Subscribe([this] { ShowDetails(); });
    // Comes before ShowDetails, which passes the texts on to _roleplay.
    _roleplay->Attach(scenario, _showing->Token());
    ShowDetails();
    if (const auto notice = _roleplay->TakePendingNotification())
        ScenarioRoleplay::ShowNotice(*_panel, *notice);
    _panel->SetVoiceControl(summary->VoiceEnabled.value_or(false), _deps.UserPreferences->VoiceControlEnabled());
    _loaded->Language->Apply();
    _loaded->Download->Start();
    FollowCatalogue();

    using Details = UI::ScenarioDetailsData;
    LoadPictureAsync(_deps.ImageCache->GetAsync(summary->ImageUrl), &Details::Thumbnail).Forget();
    LoadPictureAsync(_deps.ImageCache->GetClientLogoAsync(IdOf(summary->Client)), &Details::ClientLogo).Forget();

    // The exchange uses the flag up, so showing this presenter again does not start the scenario a
    // second time.
    if (!std::exchange(_autoStart, false))
        co_return;
    if (!scenario->IsDownloaded()) {
        // Must be in place before OnPrimaryAction below, which may begin the download. It drops
        // itself at the first end, successful or not, so a download the user starts later does not
        // trigger another action.
        _loaded->AutoStart = _loaded->Download->Ended.Subscribe([this](bool isComplete) {
            _loaded->AutoStart.Reset();
            if (isComplete)
                OnPrimaryAction();
        });
    }
    OnPrimaryAction();
}

void ScenarioDetailsPresenter::FollowCatalogue()
{
    _showing->Listen(_deps.Platform->Content()->ContentUpdated, [this](const Catalogue& catalogue) {
        const auto* summary = catalogue ? FindScenario(*catalogue, _scenarioKeyValue) : nullptr;
        // The exchange stores the new summary and hands back the old one, so the summary is
        // replaced on every update but the download state is refreshed only when the Id differs. A
        // scenario absent from the update keeps its last summary.
        if (summary && std::exchange(_loaded->Scenario->Summary, *summary).Id != summary->Id)
            _loaded->Download->Refresh();
    });
}

// Details stays in _loaded and is sent whole each time, so a late picture does not lose the texts,
// nor a new language the pictures. SetTexts reads the title from Details because texts.Name has
// already been moved out.
void ScenarioDetailsPresenter::ShowDetails()
{
    auto texts = _loaded->Language->Texts();
    _loaded->Details.Title = std::move(texts.Name);
    _loaded->Details.Description = std::move(texts.Description);
    _roleplay->SetTexts(_loaded->Details.Title, _loaded->Language->Locale(), _loaded->Language->LocalizedBriefing());
    _panel->SetData(_loaded->Details);
    _loaded->Download->Refresh();
}

/// The screen does not wait for its pictures: on a slow network they come long after the words.
Task<> ScenarioDetailsPresenter::LoadPictureAsync(Task<UI::Picture> load, UI::Picture UI::ScenarioDetailsData::* slot)
{
    // An empty result leaves the slot as it was and skips the redraw. The two loads may finish in
    // either order, since each writes only its own slot.
    if (auto picture = co_await _showing->Await(load)) {
        _loaded->Details.*slot = std::move(picture);
        ShowDetails();
    }
}

void ScenarioDetailsPresenter::OnPrimaryAction()
{
    // A press is dropped, not queued, while an earlier action or a download is under way.
    if (!_loaded->PrimaryAction.IsCompleted() || _loaded->Download->IsBusy() || _loaded->Download->IsActive())
        return;
    const auto action = Showing::Run(PerformPrimaryActionAsync(), Logs::ScenarioDetailsPresenter, "Download failed — ");
    // OnHide may have cleared _loaded by the time Run returns, so it is tested again before the
    // task is stored.
    if (_loaded)
        _loaded->PrimaryAction = action;
}

Task<> ScenarioDetailsPresenter::PerformPrimaryActionAsync()
{
    // These copies keep the scenario and its download alive across the awaits below, even if the
    // screen is hidden and _loaded is cleared meanwhile.
    const auto scenario = _loaded->Scenario;
    const auto download = _loaded->Download;
    if (scenario->Summary.Kind == ScenarioKind::Roleplay) {
        const auto roleplay = _roleplay;
        if (co_await roleplay->EnsureMicrophoneAsync())
            co_await roleplay->StartRoleplayAsync(false);
        co_return;
    }
    _panel->SetInteractionLocked(true);
    // Unlocks on every way out, exceptions included, and through the scenario's own panel, so it
    // does not depend on what the presenter holds by then.
    const ScopeExit unlock([&] { scenario->Panel->SetInteractionLocked(false); });

    // The order of the cases matters, and each press performs just one. An unsupported version
    // stops everything else, and migration goes before any download or update. An installed
    // scenario with an update is updated when online; offline it falls through to the launch, so
    // the copy on the device still plays.
    if (!scenario->IsVersionSupported) {
        Log::Warning(Logs::ScenarioDetails, "launch refused — the scenario needs a newer app version");
    } else if (download->NeedsMigration()) {
        co_await Showing::Run(download->MigrateAsync(), Logs::ScenarioDetailsPresenter, "migration failed — ");
    } else if (!scenario->IsDownloaded()) {
        co_await download->DownloadAsync();
    } else if (scenario->IsOnline() && scenario->HasUpdate()) {
        co_await download->UpdateAsync();
    } else {
        const auto refusal = co_await LaunchPlayerAsync(scenario);
        // The download state is read afresh once the player call is over. An empty refusal means
        // there is nothing to tell the user.
        download->Refresh();
        if (!refusal.empty())
            scenario->Panel->SetNotification(refusal);
    }
}

} // namespace ViviruZI::Application
