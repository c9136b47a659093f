#pragma once

#include "Core/Subscription.h"
#include "Data/Attempts/PendingAttempt.h"
#include "Data/Services/INetworkChecker.h"
#include "Platform/Services/IEventService.h"

#include <memory>

namespace ViviruZI::Platform {

class AttemptDelivery;
class AttemptQueue;
struct DeviceInfo;
class GraphQLClient;
class StorageService;
class TokenManager;

/// Turns the events of a finished run into an attempt, which carries the credentials of whoever played it, is written
/// to the queue first and is then delivered.
class EventService : public IEventService, public std::enable_shared_from_this<EventService> {
public:
    EventService(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<TokenManager> tokenManager,
                 std::shared_ptr<StorageService> storageService, std::shared_ptr<INetworkChecker> networkChecker,
                 std::shared_ptr<const DeviceInfo> deviceInfo);
    ~EventService() override;

    void NotifyEventRecorded(const EventInputData& ev) override;
    Task<> SubmitOrQueueEventsAsync(std::vector<EventInputData> events, CancellationToken ct = {}) override;
    Task<> SubmitOrQueueRoleplayEndAsync(std::string attemptId, RoleplayEndReason reason,
                                         CancellationToken ct = {}) override;
    Task<> FlushPendingAttemptsAsync(CancellationToken ct = {}) override;
    Task<std::vector<PendingAttemptInfo>> GetPendingAttemptsInfoAsync(CancellationToken ct = {}) override;
    Task<int> DebugExpireQueuedAccessTokensAsync(CancellationToken ct = {}) override;
    bool HasUnsavedAttempts() const override;
    void SaveUnsavedAttemptsNow() override;

    /// Ends the retry loop for good. Attempts are still queued, and tried once.
    void Dispose();

private:
    /// Stamped with the current token pair and time.
    PendingAttempt NewAttempt() const;

    std::shared_ptr<GraphQLClient> _graphqlClient;
    std::shared_ptr<TokenManager> _tokenManager;
    std::shared_ptr<AttemptQueue> _queue;
    std::shared_ptr<AttemptDelivery> _delivery;
    Subscription _unsavedChanges;
};

} // namespace ViviruZI::Platform
