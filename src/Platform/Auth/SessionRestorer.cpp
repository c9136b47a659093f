#include "Platform/Auth/SessionRestorer.h"

#include "Core/Log.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

SessionRestorer::SessionRestorer(std::shared_ptr<IAuthService> authService, std::shared_ptr<TokenManager> tokenManager,
                                 std::shared_ptr<SessionState> sessionState,
                                 std::shared_ptr<INetworkChecker> networkChecker)
    : _authService(std::move(authService)),
      _tokenManager(std::move(tokenManager)),
      _sessionState(std::move(sessionState)),
      _networkChecker(std::move(networkChecker))
{
}

Task<bool> SessionRestorer::Restore(CancellationToken ct)
{
    Log::Info(Logs::Plain, "Initializing Platform SDK");
    try {
        if (co_await RestoreByTokens(ct))
            co_return true;
        Log::Info(Logs::Plain, "No valid session found, authentication required");
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Exception during Platform SDK initialization", error);
    }
    _sessionState->Clear();
    co_return false;
}

Task<bool> SessionRestorer::RestoreByTokens(CancellationToken ct)
{
    if (_tokenManager->IsAccessTokenValid()) {
        Log::Info(Logs::Plain, "Valid access token found");
        co_await LoadRecords(ct);
        Log::Info(Logs::Plain, "Platform SDK initialized with existing session");
        co_return true;
    }
    if (!_tokenManager->IsRefreshTokenValid())
        co_return false;

    Log::Info(Logs::Plain, "Access token expired, attempting refresh");
    const Result<> refresh = co_await _authService->RefreshTokenAsync(ct);
    if (refresh.IsSuccess) {
        co_await LoadRecords(ct);
        Log::Info(Logs::Plain, "Platform SDK initialized with refreshed token");
        co_return true;
    }
    if (!_networkChecker->IsConnected() && _tokenManager->IsRefreshTokenValid())
        co_return co_await RestoreFromCache(ct);
    Log::Warning(Logs::Plain, "Token refresh failed: {}", refresh.Error);
    co_return false;
}

Task<bool> SessionRestorer::RestoreFromCache(CancellationToken ct)
{
    Log::Info(Logs::Plain, "Offline with valid refresh token, attempting cached session");
    const auto user = co_await _authService->LoadCurrentUserAsync(ct);
    const auto device = co_await _authService->LoadCurrentDeviceAsync(ct);
    if (!user.IsSuccess) {
        Log::Warning(Logs::Plain, "Offline but no cached user data available");
        co_return false;
    }
    SignInAs(user, device);
    Log::Info(Logs::Plain, "Platform SDK initialized with offline cached session");
    co_return true;
}

Task<void> SessionRestorer::LoadRecords(CancellationToken ct)
{
    _sessionState->Update(true, AccessMode::Permanent, _tokenManager->Claims());
    const auto user = co_await _authService->LoadCurrentUserAsync(ct);
    const auto device = co_await _authService->LoadCurrentDeviceAsync(ct);
    SignInAs(user, device);
    co_await LoadCodeSessionAsync(ct);
}

Task<void> SessionRestorer::LoadCodeSessionAsync(CancellationToken ct)
{
    const bool typeUnknown = _tokenManager->SessionTypeUnknown();
    if (!typeUnknown && !KeepsCodeSession())
        co_return;

    const auto session = co_await _authService->LoadCurrentSessionAsync(ct);
    if (!session.IsSuccess) {
        if (typeUnknown)
            Log::Warning(Logs::Plain, "Session type unknown and the session could not be read: {}", session.Error);
        co_return;
    }
    _tokenManager->AdoptSessionType(session.Value.Id, session.Value.SessionType);
    if (KeepsCodeSession())
        _sessionState->Update(true, AccessMode::Temporary, _tokenManager->Claims(), _sessionState->User(),
                              _sessionState->Device(), session.Value);
}

/// A login or a registration outlives the session of its code; these two belong to it.
bool SessionRestorer::KeepsCodeSession() const
{
    const auto& claims = _tokenManager->Claims();
    return claims && (claims->SessionType == SessionType::Lms || claims->SessionType == SessionType::Anonymous);
}

void SessionRestorer::SignInAs(const Result<UserData>& user, const Result<DeviceData>& device)
{
    _sessionState->Update(true, AccessMode::Permanent, _tokenManager->Claims());
    if (user.IsSuccess)
        _sessionState->UpdateUser(user.Value);
    if (device.IsSuccess)
        _sessionState->UpdateDevice(device.Value);
}

} // namespace ViviruZI::Platform
