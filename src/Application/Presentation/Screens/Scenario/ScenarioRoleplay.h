#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Data/Content/ScenarioSummary.h"
#include "Data/Roleplay/RoleplayAttempt.h"
#include "Data/Roleplay/RoleplayResult.h"

#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Player {
class ScorePanel;
struct ScorePanelData;
} // namespace ViviruZI::Player
namespace ViviruZI::UI {
class ScenarioDetailsPanel;
}

namespace ViviruZI::Application {

class AiConversationExperiment;
class ScenarioOnScreen;

/// A role-play from the details screen: its start (microphone, availability, the introduction card, the wait for a
/// free slot, the attempt) and its end (the report, the score card in the room and the platform's verdict).
///
/// It outlives a showing of the screen: the room suspends the screen while the trainee is in it, and the card, the
/// slot wait and the verdict wait go on meanwhile.
class ScenarioRoleplay : public std::enable_shared_from_this<ScenarioRoleplay> {
public:
    enum class RoleplayGate { Open, Busy, Refused };

    static constexpr int SlotPollSeconds = 5;
    static constexpr int ResultPollMilliseconds = 2500;
    static constexpr double ResultPollSeconds = 90.0;

    ScenarioRoleplay(PresenterDependencies deps, std::string scenarioKeyValue);
    ~ScenarioRoleplay();

    /// Each showing of the screen: its scenario, and the token that its end cancels.
    void Attach(std::shared_ptr<ScenarioOnScreen> scenario, CancellationToken showing);
    /// The title and language that the screen shows, with the briefing in that language once it has been fetched.
    void SetTexts(std::string title, std::string locale, std::optional<RoleplayBriefing> localizedBriefing);
    /// The screen was hidden: a start under way stops at its next check; the card and the waits stay while the room
    /// is held.
    void Detach();
    /// A message for the details panel. A workspace that may hold no conversations also closes the start button:
    /// pressing it again would only be refused again.
    struct PanelNotice {
        std::string Text;
        bool ClosesStart = false;
    };
    /// A message to show on the panel now that the screen is back.
    std::optional<PanelNotice> TakePendingNotification();
    /// Both hold until the panel's state is next refreshed.
    static void ShowNotice(UI::ScenarioDetailsPanel& panel, const PanelNotice& notice);
    /// The refusal of a workspace that may hold no conversations, with whom to ask.
    static std::string WorkspaceRefusal();

    /// "Up to N minutes", or nothing when the scenario is no role-play or has no cap of a minute or more.
    static std::optional<std::string> RoleplayDurationText(const ScenarioSummary& scenario);
    void OnAiLearnMore();
    Task<bool> EnsureMicrophoneAsync();
    Task<> StartRoleplayAsync(bool skipBriefing);

    static std::optional<std::string> ChooseRoleplayLocale(const ScenarioSummary* summary);
    static std::optional<std::string> CurrentLocaleCode();
    static std::string JudgedDescription(const RoleplayResult& verdict);

    bool WaitingForVerdict() const { return _verdictCts != nullptr; }

private:
    Task<> StartRoleplayCoreAsync(bool skipBriefing);
    Task<RoleplayGate> CheckRoleplayGateAsync(std::string scenarioId, CancellationToken ct);
    void ShowRoleplayIntroduction(std::string scenarioId, bool startBusy);
    Task<> StartFromIntroductionAsync(std::string scenarioId);
    Task<> WaitForSlotAsync(std::string scenarioId);
    void CancelSlotWait();
    Task<> BeginRoleplayAsync(std::string scenarioId, bool fromIntroduction);
    void ReportRoleplayRefusal(const std::string& message, bool fromIntroduction, bool closesStart = false);
    void ReportWorkspaceRefusal(bool fromIntroduction);
    const ScenarioSummary* GetSummaryFromList() const;
    std::string ScenarioId() const;
    CancellationToken StartToken() const;
    std::shared_ptr<AiConversationExperiment> Room() const;
    /// Shows a notice on the introduction card, when one is up.
    void IntroductionFailed(const std::string& message, bool canRetry) const;
    void LeaveRoom() const;

    // The end and the verdict.
    /// The reason is known, maybe seconds before the stage closes: the end is queued at once.
    void OnRoleplayEndSettled(std::string attemptId, RoleplayEndReason reason);
    void OnRoleplayEnded(std::string attemptId, RoleplayEndReason reason);
    Task<> ReportRoleplayEnded(std::string attemptId, RoleplayEndReason reason);
    Task<> ShowRoleplayScore(std::string attemptId);
    /// `message` stands where the stars go until a verdict replaces it.
    void BuildRoleplayScorePanel(std::string message);
    Task<std::optional<RoleplayResult>> PollRoleplayResultAsync(std::string attemptId, CancellationToken ct);
    void ApplyRoleplayVerdict(const std::string& attemptId, const std::optional<RoleplayResult>& verdict);
    void OnRoleplayScorePlayAgain();
    void OnRoleplayScoreClose();
    void AskBeforeDroppingTheVerdict(std::string body, std::string confirmText, void (ScenarioRoleplay::*onConfirm)());
    void HideRoleplayConfirm();
    void PlayRoleplayAgain();
    void CloseRoleplayScore();
    void DropVerdictWait();
    void DisposeRoleplayScore();

    const PresenterDependencies _deps;
    const std::string _scenarioKeyValue;
    std::shared_ptr<ScenarioOnScreen> _scenario;
    std::optional<ScenarioSummary> _summary;
    std::string _title;
    std::string _locale;
    std::optional<RoleplayBriefing> _localizedBriefing;
    std::optional<CancellationToken> _cts;
    std::optional<PanelNotice> _pendingNotification;
    std::shared_ptr<CancellationTokenSource> _slotWaitCts;
    std::shared_ptr<CancellationTokenSource> _verdictCts;
    /// The attempt whose end was queued when it was settled, until its stage has closed.
    std::string _endQueued;
    std::unique_ptr<Player::ScorePanel> _roleplayScore;
    Subscriptions _scoreButtons;
};

} // namespace ViviruZI::Application
