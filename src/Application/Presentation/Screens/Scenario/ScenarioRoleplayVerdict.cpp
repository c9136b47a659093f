/*
 * Runs from the end of a conversation to the trainee's choice on the score card. The room's two
 * callbacks report the end once, then ShowRoleplayScore builds the card, polls for the result and
 * lets ApplyRoleplayVerdict fill it in. `_verdictCts` is the shared state: while it is set a
 * verdict is awaited, and the card's buttons ask before dropping it. Leaving the card goes through
 * DropVerdictWait and then DisposeRoleplayScore, in that order, so that a late answer finds
 * neither a wait nor a card.
 */
#include "Application/Presentation/Screens/Scenario/ScenarioRoleplay.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Screens/Common/SessionFacts.h"
#include "Application/Presentation/Screens/Roleplay/AiConversationExperiment.h"
#include "Application/Presentation/Screens/Scenario/ScenarioOnScreen.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Data/Services/IHapticService.h"
#include "Engine/Runtime/Time.h"
#include "Localization/L.h"
#include "Platform/PlatformClient.h"
#include "Platform/Services/IEventService.h"
#include "Platform/Services/IRoleplayService.h"
#include "Player/Overlays/Score/ScorePanel2D.h"
#include "Player/Overlays/Score/ScorePanelVR.h"
#include "Utils/DeviceDetect.h"
#include "Utils/LocalPrefs.h"

// What follows a conversation: the platform is told why it ended, the score card shows in the room at once, and the
// platform's verdict fills it when it comes.
namespace ViviruZI::Application {

namespace {

constexpr const char* UnscoredMessage =
    "There was not enough conversation to score this attempt. Try again and talk it through with the character.";

} // namespace

// Defined here because the header only declares ScorePanel, and the unique_ptr needs the complete
// type to destroy it.
ScenarioRoleplay::~ScenarioRoleplay() = default;

void ScenarioRoleplay::OnRoleplayEndSettled(std::string attemptId, RoleplayEndReason reason)
{
    // Remembered so that OnRoleplayEnded can tell that this attempt is done. Settled and then
    // ended for attempt A sends one report; an attempt that ends without having settled is
    // reported there.
    _endQueued = attemptId;
    ReportRoleplayEnded(attemptId, reason).Forget();
}

void ScenarioRoleplay::OnRoleplayEnded(std::string attemptId, RoleplayEndReason reason)
{
    // The end that was settled before the stage closed is on its way already, and the platform keeps the first end of
    // an attempt: a second would only be one more request.
    if (std::exchange(_endQueued, {}) != attemptId)
        ReportRoleplayEnded(attemptId, reason).Forget();
    // A call that never came up left nothing to judge: the card says so at once, and its buttons do not ask to wait.
    if (const auto room = Room(); room && room->CallNeverStarted()) {
        DropVerdictWait();
        Log::Info(Logs::Roleplay, "the call of attempt {} never came up - there is no verdict to wait for", attemptId);
        BuildRoleplayScorePanel(L::Roleplay_Message_NothingToAssess());
        // Beside the buttons, for whoever runs the network: what it has to let through.
        if (room->CallBlocked() && _roleplayScore)
            _roleplayScore->SetNotice(L::Roleplay_Message_NetworkMustLetThrough());
        return;
    }
    ShowRoleplayScore(attemptId).Forget();
}

// Callers forget this task, so a failure ends in the log and does not hold up the card. An empty
// id names no attempt and is dropped.
Task<> ScenarioRoleplay::ReportRoleplayEnded(std::string attemptId, RoleplayEndReason reason)
{
    auto self = shared_from_this();
    if (attemptId.empty())
        co_return;
    // Kept, like a run, until the platform has it: after a failure and after a restart it is sent again.
    try {
        co_await _deps.Platform->Events()->SubmitOrQueueRoleplayEndAsync(attemptId, reason, {});
    } catch (const std::exception& error) {
        Log::Warning(Logs::Roleplay, "could not end attempt {}: {}", attemptId, error.what());
    }
}

Task<> ScenarioRoleplay::ShowRoleplayScore(std::string attemptId)
{
    auto self = shared_from_this();
    // Stops the wait of an earlier attempt, whose verdict would otherwise land on the new card.
    DropVerdictWait();
    const auto source = std::make_shared<CancellationTokenSource>();
    _verdictCts = source;
    const auto token = source->Token();
    try {
        BuildRoleplayScorePanel(L::Roleplay_Message_Assessing());
        const auto verdict = co_await PollRoleplayResultAsync(attemptId, token);
        // The poll gives nothing both on cancellation and at the deadline. Only the deadline may
        // reach the card, which by now could belong to another attempt.
        if (!token.IsCancellationRequested())
            ApplyRoleplayVerdict(attemptId, verdict);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        Log::Error(Logs::Roleplay, "the score panel failed: {}", error.what());
        // Gives up both the card and the room, as the trainee would otherwise stand in a room
        // without a button to leave it.
        DisposeRoleplayScore();
        LeaveRoom();
    }
    // From here on the buttons act without asking. A newer wait has put its own source in the
    // field, and that one must stay.
    if (_verdictCts == source)
        _verdictCts.reset();
}

void ScenarioRoleplay::BuildRoleplayScorePanel(std::string message)
{
    const auto* summary = GetSummaryFromList();
    Player::ScorePanelData data;
    // No stars yet: the message takes their place. ApplyRoleplayVerdict keeps the same value for
    // outcomes without a score.
    data.Stars = -1;
    data.ScenarioName = !_title.empty() ? _title : summary ? summary->Name : _summary ? _summary->Name : "";
    data.Highscore = GetHighscoreForDisplay(_deps, _scenarioKeyValue,
                                            summary    ? summary->Highscore
                                            : _summary ? _summary->Highscore
                                                       : std::nullopt);
    data.Completed = false;
    data.TitleYourScore = L::Score_Title_LeftPanel();
    data.TitleScenario = L::Score_Title_ScenarioSection();
    data.TitleHighscore = L::Score_Title_HighscoreSection();
    data.ButtonPlayAgain = L::Score_Button_PlayAgain();
    data.ButtonClose = L::Score_Button_Close();
    // Both texts are set alike, so the message is the same whichever of them the card shows.
    data.MessageStopPlaying = data.MessageCompleted = std::move(message);
    data.OnStarPulse = [haptics = _deps.Haptics] { haptics->PlayLight(); };
    const bool inHeadset = Utils::DeviceDetect::IsVR();
    // One card at a time: the old one and its button subscriptions go before the new one is made.
    DisposeRoleplayScore();
    if (inHeadset) {
        data.Passthrough = Utils::LocalPrefs::Variables::PassthroughIsActive.Get();
        _roleplayScore = std::make_unique<Player::ScorePanelVR>(data, _deps.Haptics, nullptr);
    } else {
        _roleplayScore = std::make_unique<Player::ScorePanel2D>(data);
    }
    // These capture a bare `this`, so they must not outlive the object; DisposeRoleplayScore
    // clears them before it disposes of the card.
    _scoreButtons += _roleplayScore->OnPlayAgain.Subscribe([this] { OnRoleplayScorePlayAgain(); });
    _scoreButtons += _roleplayScore->OnClose.Subscribe([this] { OnRoleplayScoreClose(); });
    // Made invisible first, so that the fade does not begin with a fully drawn card.
    _roleplayScore->SetOpacity(0);
    _roleplayScore->FadeInAsync(inHeadset ? 0.3f : 0.2f).Forget();
    Log::Info(Logs::Roleplay, "score panel up ({})", inHeadset ? "VR" : "2D");
}

// Returns the first answer that is no longer pending, or nothing at the deadline. With 2.5 seconds
// between requests and 90 in all, that is about 36 polls at most, and fewer when answers are slow.
Task<std::optional<RoleplayResult>> ScenarioRoleplay::PollRoleplayResultAsync(std::string attemptId,
                                                                              CancellationToken ct)
{
    auto self = shared_from_this();
    if (attemptId.empty())
        co_return std::nullopt;
    const double start = Engine::Time::RealtimeSinceStartup();
    const double deadline = start + ResultPollSeconds;
    int polls = 0;
    while (Engine::Time::RealtimeSinceStartup() < deadline && !ct.IsCancellationRequested()) {
        // Outside the try on purpose: a cancellation thrown here must reach ShowRoleplayScore,
        // while the catch below would take it for a failed poll and go on.
        co_await Delay(std::chrono::milliseconds(ResultPollMilliseconds), ct);
        ++polls;
        std::optional<Result<RoleplayResult>> answer;
        try {
            // Does not take the wait's token, so a request under way runs to its end; the check
            // after it then discards the answer.
            answer = co_await _deps.Platform->Roleplay()->GetResultAsync(attemptId, {});
        } catch (const std::exception& error) {
            Log::Warning(Logs::Roleplay, "result poll failed: {}", error.what());
            continue;
        }
        if (ct.IsCancellationRequested())
            co_return std::nullopt;
        // A failed request is treated like a pending one, so a short loss of connection costs a
        // poll and not the verdict.
        if (!answer->IsSuccess || answer->Value.State == RoleplayResultState::Pending)
            continue;
        Log::Info(Logs::Roleplay, "the judge answered after {:.1f}s and {} polls (we ask every {:.1f}s)",
                  Engine::Time::RealtimeSinceStartup() - start, polls, ResultPollMilliseconds / 1000.0);
        co_return answer->Value;
    }
    Log::Warning(Logs::Roleplay, "no verdict for {} after {:.0f}s and {} polls - still PENDING", attemptId,
                 ResultPollSeconds, polls);
    co_return std::nullopt;
}

// The outcome's label and the summary on separate lines, leaving out whichever is blank. "Agreed"
// with "You listened well." gives two lines; a blank label gives the summary alone, without an
// empty line before it.
std::string ScenarioRoleplay::JudgedDescription(const RoleplayResult& verdict)
{
    std::string description;
    if (verdict.Outcome && !Trim(verdict.Outcome->Label).empty())
        description = verdict.Outcome->Label;
    if (!Trim(verdict.Summary).empty()) {
        if (!description.empty())
            description += '\n';
        description += verdict.Summary;
    }
    return description;
}

// Turns the verdict into stars, a description and a message. The message starts as "not yet
// assessed", which stands when there is no verdict by the deadline; only a judged one clears it.
void ScenarioRoleplay::ApplyRoleplayVerdict(const std::string& attemptId, const std::optional<RoleplayResult>& verdict)
{
    int stars = -1;
    std::string description;
    std::string message = L::Roleplay_Message_NotYetAssessed();
    if (verdict && verdict->State == RoleplayResultState::Failed) {
        message = L::Roleplay_Message_CouldNotAssess();
    } else if (verdict && verdict->State == RoleplayResultState::Unscored) {
        message = UnscoredMessage;
    } else if (verdict && verdict->State == RoleplayResultState::Judged) {
        // Kept within the card's 0 to 5: a 7 becomes 5, and a judged result without stars counts
        // as 0, which unlike -1 is a score.
        stars = std::clamp(verdict->Stars.value_or(0), 0, 5);
        description = JudgedDescription(*verdict);
        message.clear();
        LocalHighscoreHandler::SetHighScore(_scenarioKeyValue, stars);
    }
    const auto outcome = verdict ? verdict->Outcome : std::nullopt;
    Log::Info(Logs::Roleplay, "verdict for {}: {}, stars={}, outcome={} ({}), recommendations={}", attemptId,
              verdict ? EnumName(verdict->State) : std::string("nothing by the deadline"),
              verdict && verdict->Stars ? std::to_string(*verdict->Stars) : std::string("-"),
              outcome && !outcome->Label.empty() ? outcome->Label : "-",
              outcome && !outcome->Valence.empty() ? outcome->Valence : "-",
              verdict ? verdict->Recommendations.size() : 0);
    // An open question about dropping the result has lost its point now that the result is here.
    HideRoleplayConfirm();
    if (_roleplayScore)
        _roleplayScore->SetResult(stars, description, message);
    // The details screen shows the new highscore when the room gives it back.
}

// Asks only while a verdict is still awaited, as going on then would lose it from the card.
void ScenarioRoleplay::OnRoleplayScorePlayAgain()
{
    if (!WaitingForVerdict())
        PlayRoleplayAgain();
    else
        AskBeforeDroppingTheVerdict(L::Roleplay_Message_DropResultPlayAgain(), L::Score_Button_PlayAgain(),
                                    &ScenarioRoleplay::PlayRoleplayAgain);
}

void ScenarioRoleplay::OnRoleplayScoreClose()
{
    if (!WaitingForVerdict())
        CloseRoleplayScore();
    else
        AskBeforeDroppingTheVerdict(L::Roleplay_Message_DropResultClose(), L::Score_Button_Close(),
                                    &ScenarioRoleplay::CloseRoleplayScore);
}

void ScenarioRoleplay::AskBeforeDroppingTheVerdict(std::string body, std::string confirmText,
                                                   void (ScenarioRoleplay::*onConfirm)())
{
    if (!_roleplayScore)
        return;
    // Weak, because the card keeps these callbacks and this object owns the card: a strong pointer
    // would make a cycle that neither could leave.
    const std::weak_ptr<ScenarioRoleplay> weak = shared_from_this();
    _roleplayScore->ShowConfirm({.Title = L::Roleplay_Title_ResultNotReady(),
                                 .Body = std::move(body),
                                 .ConfirmText = std::move(confirmText),
                                 .CancelText = L::Roleplay_Button_KeepWaiting(),
                                 .OnConfirm =
                                     [weak, onConfirm] {
                                         if (const auto self = weak.lock()) {
                                             // Hidden before the action runs, since both actions
                                             // dispose of the card.
                                             self->HideRoleplayConfirm();
                                             ((*self).*onConfirm)();
                                         }
                                     },
                                 .OnCancel =
                                     [weak] {
                                         if (const auto self = weak.lock())
                                             self->HideRoleplayConfirm();
                                     }});
}

void ScenarioRoleplay::HideRoleplayConfirm()
{
    if (_roleplayScore)
        _roleplayScore->HideConfirm();
}

// Stays in the room and skips the introduction, which the trainee has already been through. If the
// new start is refused, ReportRoleplayRefusal leaves the held room and keeps the notice for the
// screen.
void ScenarioRoleplay::PlayRoleplayAgain()
{
    DropVerdictWait();
    DisposeRoleplayScore();
    StartRoleplayAsync(true).Forget();
}

void ScenarioRoleplay::CloseRoleplayScore()
{
    DropVerdictWait();
    DisposeRoleplayScore();
    LeaveRoom();
}

void ScenarioRoleplay::LeaveRoom() const
{
    if (const auto room = Room())
        room->LeaveRoom();
}

void ScenarioRoleplay::DropVerdictWait()
{
    // Emptied before the cancel, so WaitingForVerdict is false at once and ShowRoleplayScore, when
    // it resumes, leaves the field alone. Without a wait this does nothing, so callers need not
    // check.
    if (const auto source = std::exchange(_verdictCts, nullptr)) {
        Log::Info(Logs::Roleplay, "the trainee moved on - dropping the wait for the verdict (the backend finishes the "
                                  "judging either way)");
        source->Cancel();
    }
}

void ScenarioRoleplay::DisposeRoleplayScore()
{
    // The buttons are cut off first, so that disposing of the card cannot call back into this
    // object. Calling this without a card is harmless.
    _scoreButtons.Clear();
    if (const auto card = std::exchange(_roleplayScore, nullptr))
        card->Dispose();
}

} // namespace ViviruZI::Application
