#pragma once

#include "Data/Account/TokenData.h"
#include "Data/Result.h"
#include "Platform/Attempts/AttemptQueue.h"

namespace ViviruZI::Platform {

struct DeviceInfo;
class GraphQLClient;

/// The variables of `Queries::RecordAttempt`.
JsonValue EventsVariables(const std::vector<EventInputData>& events);
/// A success only when the platform says that it recorded the attempt: a null in place of its answer is none.
Result<JsonValue> RequireRecordedAttempt(Result<JsonValue> answer);

/// Sends one queued attempt (a run or the end of a role-play) under the tokens that were stored with it, renewing those
/// at most once. The tokens of whoever is signed in now play no part.
class AttemptSender : public std::enable_shared_from_this<AttemptSender> {
public:
    /// For one attempt, refresh and second send included.
    static constexpr std::chrono::seconds SubmitTimeout{15};
    /// How long after it was sent an attempt whose answer missed `SubmitTimeout` is held back. A platform may record an
    /// attempt long before it answers, or answer and lose the answer on the way, so one sent again meanwhile would be
    /// recorded twice.
    static constexpr std::chrono::seconds LateAnswerLimit{300};
    static constexpr int StuckAttemptReportAfterRetries = 3;

    /// What became of one try.
    struct Sent {
        bool Accepted = false;
        /// Set when no answer came within `SubmitTimeout`, or the connection broke after the attempt was sent, so that
        /// whether the platform recorded the attempt is not known yet. True as soon as an answer says that it did;
        /// false only once `LateAnswerLimit` has passed since the attempt was sent, whatever became of the connection
        /// meanwhile, or after `Stop`. It never throws.
        std::optional<Task<bool>> LateAnswer;
    };

    AttemptSender(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<AttemptQueue> queue,
                  std::shared_ptr<const DeviceInfo> deviceInfo);

    /// Whether the platform accepted it; taking it out of the queue is left to the caller. Never throws.
    Task<Sent> TrySubmitPendingAttemptAsync(PendingAttempt attempt, CancellationToken token);
    /// Ends every wait for a late answer, and the request that it waits on.
    void Stop() { _lifetimeCts.Cancel(); }

private:
    /// `Unanswered`: the attempt was sent and its answer lost, so the platform may have recorded it.
    enum class SubmitOutcome { Accepted, AuthRejected, Transient, Unanswered };

    static SubmitOutcome ClassifyFailure(const std::string& error, std::string_view field);

    /// `overdue` fires when the try has outlasted `SubmitTimeout`; from then on a failure sends nothing again.
    Task<SubmitOutcome> SubmitAsync(PendingAttempt attempt, CancellationToken token, CancellationToken overdue);
    /// The outcome of a try whose answer is late or lost; `window` fires `LateAnswerLimit` after it was sent.
    Task<bool> AwaitLateAnswerAsync(Task<SubmitOutcome> sending, CancellationTokenSource window);
    /// Sends the attempt's events, or its role-play end.
    Task<SubmitOutcome> SubmitEventsWithTokenAsync(PendingAttempt attempt, CancellationToken token);
    Task<SubmitOutcome> SubmitEndWithTokenAsync(RoleplayEnding end, std::string accessToken, CancellationToken token);
    /// The attempt with a fresh pair, which every queued attempt of the same session gets too.
    Task<std::optional<PendingAttempt>> RenewAsync(PendingAttempt attempt, CancellationToken token);
    Task<std::optional<TokenData>> RefreshWithTokenAsync(std::string refreshToken, CancellationToken token);
    Task<> ReportLostAsync(PendingAttempt attempt, const char* reason, CancellationToken token);

    std::shared_ptr<GraphQLClient> _graphqlClient;
    std::shared_ptr<AttemptQueue> _queue;
    std::shared_ptr<const DeviceInfo> _deviceInfo;

    // The latest refresh, for attempts that were read from the file before it.
    std::string _spentRefreshToken;
    TokenData _freshCredential;
    CancellationTokenSource _lifetimeCts;
};

} // namespace ViviruZI::Platform
