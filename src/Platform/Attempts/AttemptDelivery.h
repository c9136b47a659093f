#pragma once

#include "Data/Services/INetworkChecker.h"
#include "Platform/Attempts/AttemptSender.h"

#include <set>

namespace ViviruZI::Platform {

/// Decides when attempts are sent: right after their run, in a flush, and in a loop of flushes with growing pauses
/// until the queue is empty. An attempt leaves the queue only after the platform has accepted it, so one may arrive
/// twice but none is lost, short of its reaching `MaxAttemptAge`. One whose answer is late is not sent again while the
/// answer may still come.
class AttemptDelivery : public std::enable_shared_from_this<AttemptDelivery> {
public:
    static constexpr std::chrono::days MaxAttemptAge{30};

    AttemptDelivery(std::shared_ptr<AttemptQueue> queue, std::shared_ptr<AttemptSender> sender,
                    std::shared_ptr<INetworkChecker> networkChecker);

    Task<> QueueAndDeliverAsync(PendingAttempt attempt, CancellationToken token,
                                AttemptQueue::Sealing sealing = AttemptQueue::Sealing::InTurn);
    /// Tries every queued attempt once. Does nothing while offline; asked for while a flush runs, waits for that one.
    Task<> FlushAsync(CancellationToken token);
    /// Ends the retry loop for good, and every wait for a late answer.
    void Stop();

private:
    using Ids = std::set<std::string>;

    /// The rounds of one flush, with their errors logged.
    Task<> RunFlushAsync(CancellationToken token);
    Task<> FlushRoundsAsync(CancellationToken token);
    /// Removes what was accepted or has grown too old, and counts a retry for the rest of what was tried.
    void Settle(AttemptQueue::Attempts& stored, const Ids& tried, const Ids& submitted) const;
    /// Keeps the attempt out of flushes until the answer has come, or its time is over, and removes it when the answer
    /// is an acceptance.
    void AwaitLateAnswer(const std::string& id, Task<bool> answer);
    Task<> SettleLateAnswerAsync(std::string id, Task<bool> answer);
    void EnsureRetryLoop();
    Task<> RunRetryLoopAsync();

    std::shared_ptr<AttemptQueue> _queue;
    std::shared_ptr<AttemptSender> _sender;
    std::shared_ptr<INetworkChecker> _networkChecker;
    CancellationTokenSource _lifetimeCts;
    /// The flush that runs, or a completed task when none does.
    Task<> _flushInFlight;
    bool _retryLoopRunning = false;
    /// The attempts that are on their way right after their run, which a flush must not send as well.
    Ids _delivering;
    /// The attempts whose answer is late.
    Ids _awaitingAnswer;
};

} // namespace ViviruZI::Platform
