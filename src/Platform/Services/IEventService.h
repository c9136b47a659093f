#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Data/Attempts/EventInputData.h"
#include "Data/Attempts/PendingAttemptInfo.h"
#include "Data/Result.h"
#include "Data/Roleplay/RoleplayAttempt.h"

#include <vector>

namespace ViviruZI::Platform {

/// Delivers the events of finished runs to the platform, through a queue that survives being offline.
class IEventService {
public:
    virtual ~IEventService() = default;

    /// Raised for each event while its run is still going on.
    Event<const EventInputData&> EventRecorded;
    /// Raised with `HasUnsavedAttempts` whenever that changes.
    Event<bool> UnsavedAttemptsChanged;

    virtual void NotifyEventRecorded(const EventInputData& ev) = 0;
    /// Sends at once, without the queue.
    virtual Task<void> SubmitOrQueueEventsAsync(std::vector<EventInputData> events, CancellationToken ct = {}) = 0;
    /// Tells the platform how a role-play attempt ended, through the same queue as the runs: the end waits there,
    /// across restarts, until the platform has accepted it. It is in the queue's file before the call returns, unless
    /// that file cannot be written. Does nothing for an empty id.
    virtual Task<void> SubmitOrQueueRoleplayEndAsync(std::string attemptId, RoleplayEndReason reason,
                                                     CancellationToken ct = {}) = 0;
    virtual Task<void> FlushPendingAttemptsAsync(CancellationToken ct = {}) = 0;
    virtual Task<std::vector<PendingAttemptInfo>> GetPendingAttemptsInfoAsync(CancellationToken ct = {}) = 0;
    /// Gives the number of attempts that it changed.
    virtual Task<int> DebugExpireQueuedAccessTokensAsync(CancellationToken ct = {}) = 0;

    /// Finished runs that could not be saved, for want of space, and live in memory only until a later try saves them
    /// or they are delivered: the end of the program would lose them.
    virtual bool HasUnsavedAttempts() const = 0;
    /// One last try to save them, at once, for the end of the program.
    virtual void SaveUnsavedAttemptsNow() = 0;
};

} // namespace ViviruZI::Platform
