#pragma once

#include "Platform/Classroom/Coordination/ClassroomSession.h"

namespace ViviruZI::Platform {

class StreamRestart;

/// Repairs the classroom session after the headset has slept. In a run the kit gets the first try, since only it can
/// keep the recording whole; at the menu there is nothing to keep, and the session is simply replaced.
class WakeRecovery : public std::enable_shared_from_this<WakeRecovery> {
public:
    static constexpr auto VendorRecoveryVerdictTimeout = 30s;
    static constexpr auto VideoLivenessGrace = 1500ms;
    static constexpr auto ResumeReopenTimeout = 30s;
    static constexpr auto ResumeReopenRetryInterval = 2s;

    explicit WakeRecovery(std::shared_ptr<ClassroomSession> session);

    void NotifyAppResumed();
    void OnProviderStreamRecoveryCompleted(bool succeeded);
    void CancelResumeRecovery();
    /// Ends when the latest repair has, in whatever way.
    Task<void> AwaitPendingResumeRefreshAsync() const;

private:
    Task<void> AwaitVendorRecoveryAsync(Task<bool> verdict, CancellationToken ct);
    /// These two say whether the stream has to be restarted.
    Task<bool> JudgeVerdict(bool succeeded, CancellationToken ct);
    Task<bool> JudgeSilence(CancellationToken ct);

    Task<void> RefreshSessionEagerlyAfterResumeAsync(CohortData cohort, CancellationToken ct);
    Task<void> StopRecordingAtMenu(CancellationToken ct);
    Task<std::string> ReopenSessionWithRetryAsync(CohortData cohort, CancellationToken ct);

    void Conclude(std::string_view outcome, bool concerning);
    void ConcludeWithError(std::string_view logLine, std::string_view outcome, const std::exception& error);

    std::shared_ptr<ClassroomSession> _session;
    std::shared_ptr<StreamRestart> _restart;
    CancellationTokenSource _resumeRecoveryCts;
    std::optional<TaskCompletionSource<bool>> _vendorRecoveryTcs;
    Task<void> _resumeRefreshTask;
};

} // namespace ViviruZI::Platform
