/*
 * Takes a role-play from the details screen to an open stage. StartRoleplayAsync asks the
 * availability gate, then either opens the introduction card or goes straight to
 * BeginRoleplayAsync, which asks the gate again, starts the attempt and hands its session to the
 * room. A busy platform leads to WaitForSlotAsync, which polls while the card is up. Refusals meet
 * in ReportRoleplayRefusal, which picks the card, the panel or a stored notice. Attach has to come
 * first for a start to follow the showing's token; coroutines keep the object alive through
 * `self`, while the room's callbacks hold it weakly.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioRoleplay.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Common/Catalogue.h"
#include "Application/Presentation/Screens/Roleplay/AiConversationExperiment.h"
#include "Application/Presentation/Screens/Scenario/ScenarioOnScreen.h"
#include "Application/Presentation/Services/MicrophoneAccess.h"
#include "Application/Presentation/Services/ScenarioLanguages.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Data/Roleplay/RoleplayErrors.h"
#include "Data/Services/IHapticService.h"
#include "Data/Services/INetworkChecker.h"
#include "Localization/L.h"
#include "Localization/LocalizationManager.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IRoleplayService.h"
#include "Player/Overlays/Score/ScorePanel.h"
#include "UI/Screens/Scenario/ScenarioDetailsData.h"
#include "Utils/DeviceDetect.h"
#include "Utils/LocalPrefs.h"

namespace ViviruZI::Application {

namespace {

constexpr Engine::Color ActionColor{0.149f, 0.153f, 0.173f, 1};

bool IsBlank(std::string_view text)
{
    return Trim(text).empty();
}

// Takes both pointers by value: the caller forgets the task, so the coroutine itself has to own
// what it uses after the popup closes.
Task<> ShowAboutAsync(std::shared_ptr<Showing> showing, std::shared_ptr<IHapticService> haptics)
{
    co_await showing->AskAsync({.Title = L::RoleplayAboutPopup_Title(),
                                .Body = L::RoleplayAboutPopup_Message(),
                                .ActionText = L::Score_Button_Close(),
                                .ActionColor = ActionColor,
                                .LeftAlignText = true});
    haptics->PlayLight();
}

} // namespace

ScenarioRoleplay::ScenarioRoleplay(PresenterDependencies deps, std::string scenarioKeyValue)
    : _deps(std::move(deps)), _scenarioKeyValue(std::move(scenarioKeyValue))
{
}

void ScenarioRoleplay::Attach(std::shared_ptr<ScenarioOnScreen> scenario, CancellationToken showing)
{
    _scenario = std::move(scenario);
    // A copy to fall back on wherever the catalogue does not list the scenario.
    _summary = _scenario->Summary;
    _cts = showing;
}

void ScenarioRoleplay::SetTexts(std::string title, std::string locale,
                                std::optional<RoleplayBriefing> localizedBriefing)
{
    _title = std::move(title);
    _locale = std::move(locale);
    _localizedBriefing = std::move(localizedBriefing);
}

void ScenarioRoleplay::Detach()
{
    // A start under way has its own copy of the token, so emptying the field does not cut it off
    // from the cancellation.
    _cts.reset();
    const auto room = Room();
    // The verdict wait and the score card belong to the room. They go only when there is no room,
    // or when it is neither held nor busy; otherwise the screen was merely suspended and they must
    // survive this call.
    if (!room || (!room->RoomHeld() && !room->Busy())) {
        DropVerdictWait();
        DisposeRoleplayScore();
    }
}

std::optional<ScenarioRoleplay::PanelNotice> ScenarioRoleplay::TakePendingNotification()
{
    // Hands the notice over once: a second call gets nothing, so a later showing does not repeat
    // it.
    return std::exchange(_pendingNotification, std::nullopt);
}

// The dependencies hold the room weakly, so this can be null and callers have to check.
std::shared_ptr<AiConversationExperiment> ScenarioRoleplay::Room() const
{
    return _deps.Room.lock();
}

void ScenarioRoleplay::IntroductionFailed(const std::string& message, bool canRetry) const
{
    if (const auto room = Room())
        room->IntroductionFailed(message, canRetry);
}

// The token of the current showing, or a default one when no showing is attached.
CancellationToken ScenarioRoleplay::StartToken() const
{
    return _cts.value_or(CancellationToken());
}

std::optional<std::string> ScenarioRoleplay::RoleplayDurationText(const ScenarioSummary& scenario)
{
    if (scenario.Kind != ScenarioKind::Roleplay)
        return std::nullopt;
    // A missing cap counts as 0 and so gives no text.
    const int seconds = scenario.Roleplay ? scenario.Roleplay->MaxDurationSeconds.value_or(0) : 0;
    if (seconds <= 59)
        return std::nullopt;
    // Whole minutes, rounded down: a cap of 150 seconds shows 2, one of 60 shows 1, and 59 was
    // turned away above.
    return UI::RoleplayStrings::Duration(seconds / 60);
}

void ScenarioRoleplay::OnAiLearnMore()
{
    if (!_scenario || _scenario->Showing->HasEnded())
        return;
    _deps.Haptics->PlayLight();
    ShowAboutAsync(_scenario->Showing, _deps.Haptics).Forget();
}

// Answers whether the start may go on, asking the trainee on the way where needed. Each refusal
// has been explained or chosen in a popup by then, except a failure of the request itself, which
// is only logged.
Task<bool> ScenarioRoleplay::EnsureMicrophoneAsync()
{
    auto self = shared_from_this();
    // Also true without an attached scenario, as there is no showing to ask through. A true result
    // therefore does not by itself mean that access was granted.
    if (!_scenario || MicrophoneAccess::State() == MicrophoneState::Granted)
        co_return true;
    if (!MicrophoneAccess::IsPresent()) {
        Log::Info(Logs::Microphone, "no capture device — the trainee is told so");
        co_await _scenario->Showing->AskAsync({.Title = L::ScenarioDetails_Message_NoMicrophone(),
                                               .ActionText = L::ScenarioDetails_Button_CloseNoMicrophone(),
                                               .ActionColor = ActionColor});
        co_return false;
    }
    // Read once before asking, because it decides both the popup's texts and what the button does:
    // open the settings when access is turned off, or request it when it has not been given.
    const bool turnedOff = MicrophoneAccess::State() == MicrophoneState::TurnedOff;
    const bool pressed =
        co_await _scenario->Showing->AskAsync({.Title = turnedOff ? L::ScenarioDetails_Message_MicrophoneTurnedOff()
                                                                  : L::ScenarioDetails_Message_MicrophoneAccess(),
                                               .ActionText = turnedOff ? L::ScenarioDetails_Button_OpenSettings()
                                                                       : L::ScenarioDetails_Button_AllowMicrophone(),
                                               .ActionColor = ActionColor,
                                               .CancelText = L::SharedDeviceWaiting_Button_Cancel()});
    if (!pressed) {
        _deps.Haptics->PlayLight();
        co_return false;
    }
    // The settings are opened without waiting for what the trainee does there, so this start ends
    // here and the next one reads the state anew.
    if (turnedOff) {
        MicrophoneAccess::OpenSettings();
        co_return false;
    }
    try {
        co_return co_await MicrophoneAccess::RequestAsync();
    } catch (const OperationCanceled&) {
        // Cancellation is passed on for the caller to tell apart; other failures below count as no
        // access.
        throw;
    } catch (const std::exception& error) {
        Log::Error(Logs::Microphone, "asking threw: {}", error.what());
        co_return false;
    }
}

// Null when there is no catalogue yet or it does not list this scenario. The callers then use the
// summary copied in Attach.
const ScenarioSummary* ScenarioRoleplay::GetSummaryFromList() const
{
    const auto catalogue = _deps.Platform->Content()->CurrentContent();
    return catalogue ? FindScenario(*catalogue, _scenarioKeyValue) : nullptr;
}

// The catalogue's entry wins over the attached copy. With neither the id is empty, which
// StartRoleplayCoreAsync refuses.
std::string ScenarioRoleplay::ScenarioId() const
{
    if (const auto* listed = GetSummaryFromList())
        return listed->Id;
    return _summary ? _summary->Id : std::string();
}

// The outer guard of a start. PlayRoleplayAgain forgets this task, so what goes wrong inside has
// to become a log entry and a message here, with a lost connection worded differently from other
// faults.
Task<> ScenarioRoleplay::StartRoleplayAsync(bool skipBriefing)
{
    auto self = shared_from_this();
    try {
        co_await StartRoleplayCoreAsync(skipBriefing);
    } catch (const OperationCanceled& cancelled) {
        if (_cts && _cts->IsCancellationRequested()) {
            Log::Info(Logs::Roleplay, "the start was abandoned - the trainee left the screen");
            co_return;
        }
        Log::Error(Logs::Roleplay,
                   "the start never answered: {} - nothing was cancelled here, so this is the transport (a "
                   "timeout, a dropped connection or an aborted request)",
                   cancelled.what());
        ReportRoleplayRefusal(L::Roleplay_Notification_NoConnection(), false);
    } catch (const std::exception& error) {
        Log::Error(Logs::Roleplay, "starting threw: {}", error.what());
        ReportRoleplayRefusal(L::Roleplay_Notification_StartFault(), false);
    }
}

Task<> ScenarioRoleplay::StartRoleplayCoreAsync(bool skipBriefing)
{
    const std::string id = ScenarioId();
    if (id.empty()) {
        Log::Warning(Logs::Roleplay, "no scenario id — cannot start");
        ReportRoleplayRefusal(L::Roleplay_Notification_CouldNotStart(), false);
        co_return;
    }
    // Taken before the first wait, so that it stays the token of this showing even after Detach
    // has emptied the field.
    const auto token = StartToken();
    // Clears the notice of an earlier try, which would otherwise stand beside this one.
    if (_scenario && !_scenario->Showing->HasEnded())
        _scenario->Panel->SetNotification("");
    const auto gate = co_await CheckRoleplayGateAsync(id, token);
    // Has to come before the gate is read: a cancelled check answers Refused, and the trainee who
    // merely left would get the workspace's refusal.
    if (token.IsCancellationRequested())
        co_return;
    if (gate == RoleplayGate::Refused) {
        ReportWorkspaceRefusal(false);
        co_return;
    }
    // A Busy gate needs no branch here, since BeginRoleplayAsync asks again and reports it.
    if (skipBriefing) {
        co_await BeginRoleplayAsync(id, false);
        co_return;
    }
    // Busy still opens the card, so that the trainee can read the briefing while the wait for a
    // slot runs.
    ShowRoleplayIntroduction(id, gate == RoleplayGate::Busy);
}

// Only a clear "not available" holds a start back. Offline or after a failed query the answer is
// Open, and the start itself then brings out the real error.
Task<ScenarioRoleplay::RoleplayGate> ScenarioRoleplay::CheckRoleplayGateAsync(std::string scenarioId,
                                                                              CancellationToken ct)
{
    auto self = shared_from_this();
    if (!_deps.Platform->Network()->IsConnected())
        co_return RoleplayGate::Open;
    const auto answer = co_await _deps.Platform->Roleplay()->GetAvailabilityAsync(scenarioId, ct);
    if (ct.IsCancellationRequested())
        co_return RoleplayGate::Refused;
    if (!answer.IsSuccess || answer.Value.Available)
        co_return RoleplayGate::Open;
    const auto reason = answer.Value.Reason;
    Log::Info(Logs::Roleplay, "not available: {}", reason ? WireName(*reason) : std::string());
    // Concurrency is the one reason that passes with time, so it alone is worth waiting for. Any
    // other reason, or none given, is a refusal.
    co_return reason == RoleplayUnavailableReason::Concurrency ? RoleplayGate::Busy : RoleplayGate::Refused;
}

void ScenarioRoleplay::ShowRoleplayIntroduction(std::string scenarioId, bool startBusy)
{
    const auto room = Room();
    if (room && room->Busy())
        return;
    const auto* listed = GetSummaryFromList();
    const ScenarioSummary* summary = listed ? listed : (_summary ? &*_summary : nullptr);
    // The briefing in the screen's language comes first, then the catalogue's, then the attached
    // copy's. The last step matters when the catalogue lists the scenario but its entry has no
    // role-play part.
    std::optional<RoleplayBriefing> briefing = _localizedBriefing;
    if (!briefing && summary)
        briefing = summary->Roleplay;
    if (!briefing && _summary)
        briefing = _summary->Roleplay;

    RoleplayIntroPanel::Data data;
    data.Title = !_title.empty() ? _title : summary ? summary->Name : std::string();
    if (briefing && !IsBlank(briefing->PersonaName))
        data.Persona = L::RoleplayIntro_Label_ConversationWith(briefing->PersonaName);
    if (!_locale.empty())
        data.Language = ScenarioLanguages::DisplayName(_locale);
    if (summary)
        data.Duration = RoleplayDurationText(*summary);
    if (briefing)
        data.Briefing = briefing->Briefing;
    data.ShowClose = !Utils::DeviceDetect::IsVR();

    // The room keeps these callbacks and may call them after this object has gone; a weak pointer
    // turns such a call into nothing instead of keeping the object alive.
    const std::weak_ptr<ScenarioRoleplay> weak = shared_from_this();
    const bool entered =
        room && room->EnterIntroduction(
                    _deps.RuntimeSettings.get(), _deps.Haptics, &data,
                    [weak, scenarioId] {
                        if (const auto self = weak.lock())
                            self->StartFromIntroductionAsync(scenarioId).Forget();
                    },
                    [weak] {
                        // Without this the wait would go on after the card was left, until its
                        // next check of the room.
                        if (const auto self = weak.lock())
                            self->CancelSlotWait();
                        Log::Info(Logs::Roleplay, "the trainee left the introduction — no attempt was filed");
                    });
    // Also reached when there is no room at all.
    if (!entered) {
        Log::Warning(Logs::Roleplay, "the introduction refused to open");
        if (_scenario && !_scenario->Showing->HasEnded())
            _scenario->Panel->SetNotification(L::Roleplay_Notification_CouldNotStart());
        return;
    }
    // Only once the card is up: the wait shows its message there, and stops when it finds no
    // introduction.
    if (startBusy)
        WaitForSlotAsync(scenarioId).Forget();
}

// The start behind the card's button. Failures go back to the card with a retry, since the details
// screen is not in front at this point.
Task<> ScenarioRoleplay::StartFromIntroductionAsync(std::string scenarioId)
{
    auto self = shared_from_this();
    try {
        co_await BeginRoleplayAsync(scenarioId, true);
    } catch (const OperationCanceled& cancelled) {
        Log::Error(Logs::Roleplay,
                   "the start never answered: {} — no token was cancelled here, so this is the transport (a "
                   "timeout, a dropped connection or an aborted request)",
                   cancelled.what());
        IntroductionFailed(L::Roleplay_Notification_NoConnection(), true);
    } catch (const std::exception& error) {
        Log::Error(Logs::Roleplay, "starting from the introduction threw: {}", error.what());
        IntroductionFailed(L::Roleplay_Notification_StartFault(), true);
    }
}

void ScenarioRoleplay::CancelSlotWait()
{
    // The field is emptied before the cancel, so a waiter that resumes at once already finds that
    // the current wait is no longer its own.
    if (const auto wait = std::exchange(_slotWaitCts, nullptr))
        wait->Cancel();
}

// Asks the gate every SlotPollSeconds and starts the conversation by itself when a slot opens. It
// ends when cancelled, when the introduction is no longer up, on a refusal, or after one start.
Task<> ScenarioRoleplay::WaitForSlotAsync(std::string scenarioId)
{
    auto self = shared_from_this();
    // At most one wait runs at a time, as two could both see the free slot and start an attempt
    // each.
    CancelSlotWait();
    const auto source = std::make_shared<CancellationTokenSource>();
    _slotWaitCts = source;
    const auto token = source->Token();
    IntroductionFailed(L::RoleplayIntro_Notification_WaitingForSlot(), false);
    try {
        while (!token.IsCancellationRequested()) {
            // Waits first, because whoever called this has only just been told that the platform
            // is busy.
            co_await Delay(std::chrono::seconds(SlotPollSeconds), token);
            const auto room = Room();
            if (token.IsCancellationRequested() || !room || !room->IntroductionUp())
                break;
            const auto gate = co_await CheckRoleplayGateAsync(scenarioId, token);
            if (token.IsCancellationRequested())
                break;
            if (gate == RoleplayGate::Busy)
                continue;
            if (gate == RoleplayGate::Refused) {
                IntroductionFailed(WorkspaceRefusal(), true);
                break;
            }
            Log::Info(Logs::Roleplay, "a slot opened — starting the conversation");
            // The slot can be lost again before the attempt starts. BeginRoleplayAsync then begins
            // a new wait, which cancels this one, so the loop must end here either way.
            co_await BeginRoleplayAsync(scenarioId, true);
            break;
        }
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Warning(Logs::Roleplay, "the wait for a slot stopped: {}", error.what());
        IntroductionFailed(L::Roleplay_Notification_StartFault(), true);
    }
    // Only clears its own source. If BeginRoleplayAsync has begun another wait, the field holds
    // that one's source, and clearing it would leave CancelSlotWait with nothing to cancel.
    if (_slotWaitCts == source)
        _slotWaitCts.reset();
}

Task<> ScenarioRoleplay::BeginRoleplayAsync(std::string scenarioId, bool fromIntroduction)
{
    auto self = shared_from_this();
    // A start from the card does not follow the showing's token: the room suspends the screen, and
    // the end of that showing must not stop the conversation.
    const auto token = fromIntroduction ? CancellationToken() : StartToken();
    if (const auto room = Room(); fromIntroduction && room)
        room->IntroductionBusy();
    const auto* listed = GetSummaryFromList();
    // Copied before the first wait, so that nothing later rests on a pointer into a catalogue that
    // may have moved on.
    const std::optional<ScenarioSummary> summary = listed ? std::optional(*listed) : _summary;
    // Asked again although the callers have asked: the card may have been open for minutes, and a
    // replay comes here whatever the first answer was.
    const auto gate = co_await CheckRoleplayGateAsync(scenarioId, token);
    if (token.IsCancellationRequested())
        co_return;
    if (gate == RoleplayGate::Refused) {
        ReportWorkspaceRefusal(fromIntroduction);
        co_return;
    }
    // The card can stay up and wait for a slot; the panel can only say that the platform is busy.
    if (gate == RoleplayGate::Busy) {
        if (fromIntroduction)
            WaitForSlotAsync(scenarioId).Forget();
        else
            ReportRoleplayRefusal(L::Roleplay_Notification_Busy(), false);
        co_return;
    }
    _deps.Haptics->PlayLight();
    // The language shown on the screen goes first, then the one matched from the application's
    // language. An empty string leaves the choice to the backend.
    const std::string language =
        !_locale.empty() ? _locale : ChooseRoleplayLocale(summary ? &*summary : nullptr).value_or("");
    const auto start = co_await _deps.Platform->Roleplay()->StartAttemptAsync(scenarioId, language, token);
    if (!start.IsSuccess) {
        Log::Warning(Logs::Roleplay, "start failed: {}", start.Error);
        const auto refusal = RoleplayErrors::Classify(start.Error);
        // The last slot can go between the gate's answer and this request, so Busy is handled here
        // as well.
        if (refusal == RoleplayRefusal::Busy && fromIntroduction) {
            WaitForSlotAsync(scenarioId).Forget();
            co_return;
        }
        if (refusal == RoleplayRefusal::NotAllowed) {
            ReportWorkspaceRefusal(fromIntroduction);
            co_return;
        }
        const std::string message = refusal == RoleplayRefusal::Fault  ? L::Roleplay_Notification_StartFault()
                                    : refusal == RoleplayRefusal::Busy ? L::Roleplay_Notification_Busy()
                                                                       : L::Roleplay_Notification_CouldNotStart();
        ReportRoleplayRefusal(message, fromIntroduction);
        co_return;
    }
    const std::string attemptId = start.Value.AttemptId();
    const int cap = start.Value.MaxDurationSeconds.value_or(0);
    // Refers into `start`, which lives in the coroutine until the room has been asked to open.
    const std::string& openingLine = start.Value.OpeningLine;
    Log::Info(Logs::Roleplay, "attempt {} started for scenario {}, cap {}s, {}", attemptId, scenarioId, cap,
              openingLine.empty() ? "the persona opens by itself" : "we open the conversation");
    const std::weak_ptr<ScenarioRoleplay> weak = self;
    // Both callbacks carry the attempt's id by value, so a late call still reports the right
    // attempt after another has started. The settled one can come first, and OnRoleplayEnded then
    // does not report the end twice.
    auto onEnded = [weak, attemptId](RoleplayEndReason reason) {
        if (const auto owner = weak.lock())
            owner->OnRoleplayEnded(attemptId, reason);
    };
    auto onSettled = [weak, attemptId](RoleplayEndReason reason) {
        if (const auto owner = weak.lock())
            owner->OnRoleplayEndSettled(attemptId, reason);
    };
    const auto room = Room();
    const bool opened =
        room &&
        (fromIntroduction ? room->OpenRoleplayInRoom(_deps.RuntimeSettings.get(), _deps.Haptics,
                                                     start.Value.SessionToken, cap, onEnded, openingLine, onSettled)
                          : room->OpenRoleplay(_deps.RuntimeSettings.get(), _deps.Haptics, start.Value.SessionToken,
                                               cap, onEnded, openingLine, onSettled));
    // The attempt already exists on the platform, so its end has to be reported even though no
    // conversation took place.
    if (!opened) {
        Log::Warning(Logs::Roleplay, "the stage refused to open — ending the attempt");
        ReportRoleplayEnded(attemptId, RoleplayEndReason::TraineeLeft).Forget();
        ReportRoleplayRefusal(L::Roleplay_Notification_CouldNotStart(), fromIntroduction);
    }
}

// Chooses where a refusal can be seen: on the card with a retry, on the panel if its showing is
// still on, or else stored for the next showing. `closesStart` has no effect on the card, which
// gets the text alone.
void ScenarioRoleplay::ReportRoleplayRefusal(const std::string& message, bool fromIntroduction, bool closesStart)
{
    const auto room = Room();
    const PanelNotice notice{message, closesStart};
    if (fromIntroduction) {
        IntroductionFailed(message, true);
    } else if (room && room->RoomHeld()) {
        // Stored before leaving: the screen comes back when the room is given up, and the notice
        // has to be there for it to take.
        _pendingNotification = notice;
        room->LeaveRoom();
    } else if (_scenario && !_scenario->Showing->HasEnded()) {
        ShowNotice(*_scenario->Panel, notice);
    } else {
        _pendingNotification = notice;
    }
}

void ScenarioRoleplay::ReportWorkspaceRefusal(bool fromIntroduction)
{
    ReportRoleplayRefusal(WorkspaceRefusal(), fromIntroduction, true);
}

std::string ScenarioRoleplay::WorkspaceRefusal()
{
    return L::Roleplay_Notification_NotAvailable() + "\n" + L::Roleplay_Notification_AskAdministrator();
}

void ScenarioRoleplay::ShowNotice(UI::ScenarioDetailsPanel& panel, const PanelNotice& notice)
{
    panel.SetNotification(notice.Text);
    if (notice.ClosesStart)
        panel.SetDownloadButtonEnabled(false);
}

// The application's language if the scenario offers it or lists no languages, else nothing. With
// "DE" as the code, the list "en", " de " gives "DE", because blanks and case are ignored; the
// list "en", "fr" gives nothing.
std::optional<std::string> ScenarioRoleplay::ChooseRoleplayLocale(const ScenarioSummary* summary)
{
    const auto code = CurrentLocaleCode();
    if (!code || code->empty())
        return std::nullopt;
    if (!summary || summary->Locales.empty())
        return code;
    for (const auto& locale : summary->Locales) {
        const std::string trimmed = Trim(locale);
        if (!trimmed.empty() && EqualsIgnoreCase(trimmed, *code))
            return code;
    }
    Log::Info(Logs::Roleplay, "{} is not one of this scenario's languages ({}) — letting the backend use the primary",
              *code, fmt::join(summary->Locales, ","));
    return std::nullopt;
}

// Trimmed and in capitals, so a stored "de " becomes "DE". An unreadable or blank setting gives
// nothing, so that a start goes on without a language instead of failing.
std::optional<std::string> ScenarioRoleplay::CurrentLocaleCode()
{
    try {
        const auto item = Localization::LocalizationManager::GetLanguageItemFromId(
            Utils::LocalPrefs::Variables::ApplicationLanguage.Get());
        const std::string locale = ToUpper(Trim(item.Locale));
        return locale.empty() ? std::nullopt : std::optional(locale);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Roleplay, "could not read the UI language: {}", error.what());
        return std::nullopt;
    }
}

} // namespace ViviruZI::Application
