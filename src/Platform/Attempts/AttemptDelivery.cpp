/*
 * Brings queued attempts to the sender by three routes: straight after a run, in a flush, and in a
 * retry loop that keeps flushing until the queue is empty. `_delivering` and `_awaitingAnswer`
 * hold the ids that are on their way elsewhere, and a flush skips them. On acceptance the delivery
 * is noted before the attempt is taken out of the queue, so that a failed removal does not lead to
 * its being sent again.
 */
#include "Platform/Attempts/AttemptDelivery.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

constexpr auto RetryBaseDelay = 5s;
constexpr auto RetryMaxDelay = 300s;
constexpr auto OfflinePoll = 30s;

} // namespace

AttemptDelivery::AttemptDelivery(std::shared_ptr<AttemptQueue> queue, std::shared_ptr<AttemptSender> sender,
                                 std::shared_ptr<INetworkChecker> networkChecker)
    : _queue(std::move(queue)), _sender(std::move(sender)), _networkChecker(std::move(networkChecker))
{
}

Task<> AttemptDelivery::QueueAndDeliverAsync(PendingAttempt attempt, CancellationToken token,
                                             AttemptQueue::Sealing sealing)
{
    // Marked before it is queued: a flush that runs meanwhile may already find it in the queue.
    _delivering.insert(attempt.Id);
    try {
        // Queued before it is sent, so an attempt that gets no answer is still there. A failed
        // save is logged by the queue and does not keep the attempt from being sent.
        co_await _queue->QueueAttemptAsync(attempt, sealing);
        if (_networkChecker->IsConnected()) {
            const auto sent = co_await _sender->TrySubmitPendingAttemptAsync(attempt, token);
            if (sent.Accepted) {
                co_await _queue->NoteDeliveredAsync(attempt.Id);
                co_await _queue->RemoveAttemptAsync(attempt.Id);
            } else if (sent.LateAnswer) {
                AwaitLateAnswer(attempt.Id, *sent.LateAnswer);
            }
        }
    } catch (const std::exception& error) {
        Log::Exception(Logs::Plain, error);
    }
    // A late answer has put the id into `_awaitingAnswer` by now, so there is no gap in which a
    // flush could pick it up.
    _delivering.erase(attempt.Id);
    EnsureRetryLoop();
}

Task<> AttemptDelivery::FlushAsync(CancellationToken token)
{
    if (!_networkChecker->IsConnected())
        co_return;

    // One flush at a time: whoever asks while one runs waits for that one to end.
    if (!_flushInFlight.IsCompleted()) {
        try {
            // The caller's token ends this wait, not the flush, which runs under the token of
            // whoever started it.
            co_await WithCancellation(_flushInFlight, token);
        } catch (const OperationCanceled&) {
        }
        co_return;
    }

    // Stored before it is awaited, so that later callers find it and wait. `RunFlushAsync` handles
    // its errors itself.
    _flushInFlight = RunFlushAsync(token);
    co_await _flushInFlight;
    // Without effect when the retry loop is itself the caller, since it is marked as running.
    if (_networkChecker->IsConnected() && !co_await _queue->IsQueueEmptyAsync())
        EnsureRetryLoop();
}

Task<> AttemptDelivery::RunFlushAsync(CancellationToken token)
{
    try {
        co_await FlushRoundsAsync(token);
    } catch (const OperationCanceled&) {
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Error during pending attempts flush", error);
    }
}

// Each round takes a new snapshot, so attempts queued during the flush go out too, while
// `attempted` keeps any from being tried twice. If A fails while B is being queued, the next round
// drops A and sends B, and the one after finds nothing and ends the flush.
Task<> AttemptDelivery::FlushRoundsAsync(CancellationToken token)
{
    Ids attempted;
    while (!token.IsCancellationRequested()) {
        auto batch = co_await _queue->SnapshotPendingWithIdsAsync(token);
        // The order matters: an id that is skipped as under way is not put into `attempted`, so a
        // later round may still take it.
        std::erase_if(batch, [&](const auto& attempt) {
            return _delivering.contains(attempt.Id) || _awaitingAnswer.contains(attempt.Id) ||
                   !attempted.insert(attempt.Id).second;
        });
        if (batch.empty())
            break;

        Log::Info(Logs::Plain, "Flushing {} pending attempts", batch.size());
        Ids tried;
        Ids submitted;
        for (const auto& attempt : batch) {
            if (token.IsCancellationRequested())
                break;
            tried.insert(attempt.Id);
            const auto sent = co_await _sender->TrySubmitPendingAttemptAsync(attempt, token);
            if (sent.Accepted) {
                submitted.insert(attempt.Id);
                // Noted one by one rather than at the end of the round: if the round breaks off,
                // what was accepted is still known.
                co_await _queue->NoteDeliveredAsync(attempt.Id);
            } else if (sent.LateAnswer) {
                AwaitLateAnswer(attempt.Id, *sent.LateAnswer);
            }
        }
        // Works on the queue as it is now, not on the batch, so attempts added since the snapshot
        // stay.
        co_await _queue->UpdatePendingAsync([&](AttemptQueue::Attempts& stored) { Settle(stored, tried, submitted); });
    }
}

void AttemptDelivery::Settle(AttemptQueue::Attempts& stored, const Ids& tried, const Ids& submitted) const
{
    // Empties the list and refills it with what stays, in the same order.
    for (auto& attempt : std::exchange(stored, {})) {
        if (submitted.contains(attempt.Id))
            continue;

        // Without a creation time an attempt does not age. Accepted ones are gone by now, so none
        // of them is reported as lost; one of exactly 30 days stays.
        if (attempt.CreatedAt != DateTime::Min() && DateTime::UtcNow() - attempt.CreatedAt > MaxAttemptAge) {
            Log::Error(Logs::Plain,
                       "Discarding pending attempt older than {}d — this playthrough is lost. id={} queuedAt={} "
                       "retries={} events={}",
                       MaxAttemptAge.count(), attempt.Id, attempt.CreatedAt.Format("yyyy-MM-dd HH:mm:ssZ"),
                       attempt.RetryCount, attempt.Events.size());
            continue;
        }
        // Those with a late answer were tried as well and count too; those a cancellation left out
        // do not.
        if (tried.contains(attempt.Id))
            ++attempt.RetryCount;
        stored.push_back(std::move(attempt));
    }
}

void AttemptDelivery::AwaitLateAnswer(const std::string& id, Task<bool> answer)
{
    // Inserted before the wait starts: an answer that is already there could erase the id at once,
    // and a later insert would then block the attempt for good.
    _awaitingAnswer.insert(id);
    SettleLateAnswerAsync(id, std::move(answer)).Forget();
}

// The wait may outlast whoever made the delivery, and so holds it; `Stop` ends the wait, and with it that hold.
Task<> AttemptDelivery::SettleLateAnswerAsync(std::string id, Task<bool> answer)
{
    const auto self = shared_from_this();
    try {
        // On a refusal or an error the attempt stays queued, and a later flush may send it again.
        if (co_await answer) {
            co_await _queue->NoteDeliveredAsync(id);
            co_await _queue->RemoveAttemptAsync(id);
        }
    } catch (const std::exception& error) {
        Log::Exception(Logs::Plain, error);
    }
    // Comes after the removal, so that a flush does not find the attempt still queued and no
    // longer marked.
    _awaitingAnswer.erase(id);
}

void AttemptDelivery::Stop()
{
    // Cancelled first, so that `EnsureRetryLoop` starts no new loop while the sender stops.
    _lifetimeCts.Cancel();
    _sender->Stop();
}

void AttemptDelivery::EnsureRetryLoop()
{
    if (!_lifetimeCts.IsCancellationRequested() && !_retryLoopRunning)
        RunRetryLoopAsync().Forget();
}

Task<> AttemptDelivery::RunRetryLoopAsync()
{
    _retryLoopRunning = true;
    // Also runs when a cancelled pause throws; otherwise the flag would stay set and no loop could
    // start again.
    const ScopeExit ended([this] { _retryLoopRunning = false; });
    const auto lifetime = _lifetimeCts.Token();

    for (auto delay = RetryBaseDelay;;) {
        // Space may have come back for runs that could not be saved.
        co_await _queue->RetrySaveAsync();
        if (!_networkChecker->IsConnected()) {
            co_await Delay(OfflinePoll, lifetime);
            // Time spent offline says nothing about the server, so the pauses start small again.
            delay = RetryBaseDelay;
            continue;
        }

        co_await FlushAsync(lifetime);
        // A queue that cannot be read counts as not empty, so the loop goes on.
        if (co_await _queue->IsQueueEmptyAsync())
            co_return;
        co_await Delay(delay, lifetime);
        // The pauses run 5, 10, 20, 40, 80, 160 and then 300 seconds, as 320 is over the limit.
        delay = std::min(delay * 2, RetryMaxDelay);
    }
}

} // namespace ViviruZI::Platform
