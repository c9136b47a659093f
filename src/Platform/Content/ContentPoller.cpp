/*
 * Runs a loop that checks whether the current content still holds and replaces it when it does
 * not. Each round sends a small check, loads a full snapshot on a mismatch, makes it current and
 * raises `Updated` if it differs in a way that counts. Failed rounds add up until the loop gives
 * up and raises `Failed`. Each run has its own token, so a new loop can start while the old one is
 * still winding down.
 */
#include "Platform/Content/ContentPoller.h"

#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Platform/Content/ContentComparison.h"
#include "Platform/Content/ContentQueries.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

ContentPoller::ContentPoller(std::shared_ptr<Catalogue> catalogue, std::chrono::milliseconds interval)
    : _catalogue(std::move(catalogue)), _interval(interval)
{
}

void ContentPoller::Start()
{
    if (_interval <= 0ms) {
        Log::Info(Logs::Plain, "Content polling disabled (interval = 0)");
    } else if (_isPolling) {
        Log::Warning(Logs::Plain, "Content polling already active");
    } else {
        Log::Info(Logs::Plain, "Starting content polling (interval = {}ms)", _interval.count());
        _isPolling = true;
        _consecutiveFailures = 0;
        ContentPollingLoop(_pollingCts.Renew()).Forget();
    }
}

void ContentPoller::Stop()
{
    // Makes a second `Stop`, or one after the poller gave up, do nothing.
    if (!std::exchange(_isPolling, false))
        return;

    Log::Info(Logs::Plain, "Stopping content polling");
    _pollingCts.Cancel();
}

// Whoever ends the loop fires its token and clears the flag. The loop leaves the flag alone, because by the time it
// notices, the flag may belong to its successor.
Task<> ContentPoller::ContentPollingLoop(CancellationToken token)
{
    Log::Info(Logs::Plain, "Content polling loop started");
    for (bool isFirstPoll = true; !token.IsCancellationRequested(); isFirstPoll = false) {
        try {
            // Waiting at the start of a round means that a failed round is also followed by the
            // full interval.
            if (!isFirstPoll)
                co_await Delay(_interval, token);

            // Linked anew each round, because a clear uses up the catalogue's token. It ends the
            // poll under way but not the loop.
            const auto wanted = CancellationTokenSource::Linked({token, _catalogue->UntilCleared()});
            if (!_catalogue->IsOnline())
                Log::Debug(Logs::Plain, "Offline, skipping content poll");
            else if (!co_await PollAsync(wanted.Token()))
                CountFailure(nullptr);
        } catch (const OperationCanceled& cancellation) {
            // A cancellation by a clear is neither logged nor counted.
            if (cancellation.IsCausedBy(token))
                Log::Info(Logs::Plain, "Content polling cancelled");
        } catch (const std::exception& error) {
            // After a stop the counter may already belong to the next loop.
            if (!token.IsCancellationRequested())
                CountFailure(&error);
        }
    }
    Log::Info(Logs::Plain, "Content polling loop stopped");
}

Task<bool> ContentPoller::PollAsync(CancellationToken token)
{
    auto snapshot = _catalogue->Current();
    if (!snapshot || !co_await IsUpToDateAsync(snapshot, token)) {
        const auto fetched = co_await _catalogue->FetchSnapshotAsync(token);
        if (!fetched.IsSuccess) {
            Log::Error(Logs::Plain, "Failed to fetch scenarios: {}", fetched.Error);
            co_return false;
        }
        snapshot = fetched.Value;
    }
    // Nothing shared has been changed yet, so a stop or clear during the requests leaves no trace
    // of this poll.
    token.ThrowIfCancellationRequested();

    // Only failures in a row count: two failures, a success and a failure leave the counter at 1.
    _consecutiveFailures = 0;
    // Read again, since the current snapshot may have been replaced during the requests.
    const auto previous = _catalogue->Current();
    // Set before the event, so that listeners who ask for the current content get the new one.
    // Changes that raise no event, such as to clients, are stored too.
    _catalogue->SetCurrent(snapshot);
    if (!previous || HasContentChanged(*previous, *snapshot)) {
        Log::Info(Logs::Plain, "{}",
                  previous ? "Content changes detected, firing ContentUpdated event"
                           : "Initial content snapshot loaded, firing ContentUpdated event");
        Updated.Raise(snapshot);
    }
    co_return true;
}

Task<bool> ContentPoller::IsUpToDateAsync(Catalogue::Snapshot current, CancellationToken token)
{
    try {
        if (MatchesCheck(*current, co_await _catalogue->FetchCheckAsync(Queries::ScenariosCoursesCheck, token))) {
            Log::Debug(Logs::Plain, "Content polling: no scenario/course changes detected (lightweight check)");
            co_return true;
        }
        Log::Info(Logs::Plain, "Content polling: content changes detected, fetching full content");
    } catch (const OperationCanceled&) {
        // Otherwise a cancellation would pass for a failed check and lead to a full fetch.
        throw;
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Lightweight check failed, falling back to full fetch: {}", error.what());
    }
    co_return false;
}

void ContentPoller::CountFailure(const std::exception* error)
{
    if (!_catalogue->IsOnline()) {
        Log::Debug(Logs::Plain, "Went offline during content fetch, not counting as failure");
        return;
    }

    ++_consecutiveFailures;
    if (error) {
        Log::Error(Logs::Plain, "Content polling exception ({}/{})", _consecutiveFailures, MaxConsecutiveFailures);
        Log::Exception(Logs::Plain, *error);
    } else {
        Log::Warning(Logs::Plain, "Content refresh failed ({}/{})", _consecutiveFailures, MaxConsecutiveFailures);
    }
    if (_consecutiveFailures < MaxConsecutiveFailures)
        return;

    Log::Error(Logs::Plain, "Max content refresh failures reached{}", error ? " after exceptions" : "");
    // Done before the event, so that a listener may call `Start` at once without its new loop
    // being refused or cancelled.
    _isPolling = false;
    _pollingCts.Cancel();
    Failed.Raise(error ? error->what() : "Content refresh failed");
}

} // namespace ViviruZI::Platform
