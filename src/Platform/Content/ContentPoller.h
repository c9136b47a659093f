#pragma once

#include "Core/Event.h"
#include "Platform/Content/Catalogue.h"

namespace ViviruZI::Platform {

/// Keeps the current content fresh. A poll in which nothing changed costs one small request.
class ContentPoller : public std::enable_shared_from_this<ContentPoller> {
public:
    static constexpr int MaxConsecutiveFailures = 3;

    /// An interval of 0 or less switches polling off.
    ContentPoller(std::shared_ptr<Catalogue> catalogue, std::chrono::milliseconds interval);

    /// The first poll runs at once.
    void Start();
    void Stop();
    bool IsPolling() const { return _isPolling; }

    Event<Catalogue::Snapshot> Updated;
    /// Polling has given up.
    Event<const std::string&> Failed;

private:
    Task<> ContentPollingLoop(CancellationToken token);
    /// Whether it brought a snapshot. Throws `OperationCanceled` when what it brought is no longer wanted.
    Task<bool> PollAsync(CancellationToken token);
    Task<bool> IsUpToDateAsync(Catalogue::Snapshot current, CancellationToken token);
    /// The error is null for a poll that merely brought nothing.
    void CountFailure(const std::exception* error);

    std::shared_ptr<Catalogue> _catalogue;
    std::chrono::milliseconds _interval;
    CancellationTokenSource _pollingCts;
    bool _isPolling = false;
    int _consecutiveFailures = 0;
};

} // namespace ViviruZI::Platform
