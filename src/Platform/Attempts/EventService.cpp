#include "Platform/Attempts/EventService.h"

#include "Core/Crypto/Hashes.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Log.h"
#include "Core/Required.h"
#include "Core/Text/Strings.h"
#include "Data/Account/JwtDecoder.h"
#include "Platform/Attempts/AttemptDelivery.h"
#include "Platform/Attempts/AttemptQueries.h"
#include "Platform/Internal/GraphQLClient.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/Internal/TokenManager.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

/// A copy of the token that expired an hour ago, and whose signature no longer fits.
std::optional<std::string> ExpireJwtLocally(const std::string& jwt)
{
    auto parts = Split(jwt, '.');
    if (parts.size() != 3)
        return std::nullopt;

    try {
        auto payload = JsonValue::Parse(JwtDecoder::Base64UrlDecode(parts[1]));
        payload.Set("exp", (DateTime::UtcNow() - 1h).ToUnixSeconds());
        parts[1] = ToBase64Url(payload.Dump());
        return Join(parts, ".");
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

} // namespace

EventService::EventService(std::shared_ptr<GraphQLClient> graphqlClient, std::shared_ptr<TokenManager> tokenManager,
                           std::shared_ptr<StorageService> storageService,
                           std::shared_ptr<INetworkChecker> networkChecker,
                           std::shared_ptr<const DeviceInfo> deviceInfo)
    : _graphqlClient(Required(std::move(graphqlClient), "graphqlClient")),
      _tokenManager(Required(std::move(tokenManager), "tokenManager"))
{
    Required(storageService, "storageService");
    Required(networkChecker, "networkChecker");
    Required(deviceInfo, "deviceInfo");

    _queue = std::make_shared<AttemptQueue>(std::move(storageService));
    _unsavedChanges =
        _queue->UnsavedChanged.Subscribe([this](bool hasUnsaved) { UnsavedAttemptsChanged.Raise(hasUnsaved); });
    auto sender = std::make_shared<AttemptSender>(_graphqlClient, _queue, std::move(deviceInfo));
    _delivery = std::make_shared<AttemptDelivery>(_queue, std::move(sender), std::move(networkChecker));
}

EventService::~EventService()
{
    Dispose();
}

void EventService::Dispose()
{
    _delivery->Stop();
}

void EventService::NotifyEventRecorded(const EventInputData& ev)
{
    try {
        EventRecorded.Raise(ev);
    } catch (const std::exception& error) {
        LogFailure(Logs::EventService, "EventRecorded subscriber threw", error);
    }
}

Task<> EventService::SubmitOrQueueEventsAsync(std::vector<EventInputData> events, CancellationToken ct)
{
    if (events.empty())
        return CompletedTask();

    auto attempt = NewAttempt();
    attempt.Events = std::move(events);
    return _delivery->QueueAndDeliverAsync(std::move(attempt), ct);
}

Task<> EventService::SubmitOrQueueRoleplayEndAsync(std::string attemptId, RoleplayEndReason reason,
                                                   CancellationToken ct)
{
    if (attemptId.empty())
        return CompletedTask();

    auto attempt = NewAttempt();
    attempt.RoleplayEnd = RoleplayEnding{.AttemptId = std::move(attemptId), .Reason = reason};
    // The end is often settled seconds before the conversation closes, and the process may not live that long.
    return _delivery->QueueAndDeliverAsync(std::move(attempt), ct, AttemptQueue::Sealing::AtOnce);
}

PendingAttempt EventService::NewAttempt() const
{
    return {.Id = NewGuid(),
            .AccessToken = _tokenManager->GetAccessToken(),
            .RefreshToken = _tokenManager->GetRefreshToken(),
            .CreatedAt = DateTime::UtcNow()};
}

Task<> EventService::FlushPendingAttemptsAsync(CancellationToken ct)
{
    return _delivery->FlushAsync(ct);
}

Task<std::vector<PendingAttemptInfo>> EventService::GetPendingAttemptsInfoAsync(CancellationToken ct)
{
    std::vector<PendingAttemptInfo> summaries;
    for (const auto& attempt : co_await _queue->ListAsync(ct))
        summaries.push_back(PendingAttemptInfo::Of(attempt));
    co_return summaries;
}

bool EventService::HasUnsavedAttempts() const
{
    return _queue->HasUnsaved();
}

void EventService::SaveUnsavedAttemptsNow()
{
    _queue->SaveUnsavedNow();
}

Task<int> EventService::DebugExpireQueuedAccessTokensAsync(CancellationToken ct)
{
    int aged = 0;
    const auto age = [&](AttemptQueue::Attempts& attempts) {
        for (auto& attempt : attempts) {
            if (const auto expired = ExpireJwtLocally(attempt.AccessToken)) {
                attempt.AccessToken = *expired;
                ++aged;
            }
        }
    };
    co_await _queue->UpdatePendingAsync(age, ct);
    Log::Warning(Logs::AttemptQueueDiag, "DEBUG: aged {} queued access token(s) so the refresh path runs now", aged);
    co_return aged;
}

} // namespace ViviruZI::Platform
