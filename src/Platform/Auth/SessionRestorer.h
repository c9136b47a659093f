#pragma once

#include "Data/Services/INetworkChecker.h"
#include "Platform/Internal/TokenManager.h"
#include "Platform/Services/IAuthService.h"
#include "Platform/SessionState.h"

#include <memory>

namespace ViviruZI::Platform {

/// Rebuilds the session state from the stored tokens when the application starts.
class SessionRestorer : public std::enable_shared_from_this<SessionRestorer> {
public:
    SessionRestorer(std::shared_ptr<IAuthService> authService, std::shared_ptr<TokenManager> tokenManager,
                    std::shared_ptr<SessionState> sessionState, std::shared_ptr<INetworkChecker> networkChecker);

    /// True when there is a session now; otherwise the session state is cleared. Never fails.
    Task<bool> Restore(CancellationToken ct);

private:
    Task<bool> RestoreByTokens(CancellationToken ct);
    Task<bool> RestoreFromCache(CancellationToken ct);
    Task<void> LoadRecords(CancellationToken ct);
    Task<void> LoadCodeSessionAsync(CancellationToken ct);
    bool KeepsCodeSession() const;
    void SignInAs(const Result<UserData>& user, const Result<DeviceData>& device);

    std::shared_ptr<IAuthService> _authService;
    std::shared_ptr<TokenManager> _tokenManager;
    std::shared_ptr<SessionState> _sessionState;
    std::shared_ptr<INetworkChecker> _networkChecker;
};

} // namespace ViviruZI::Platform
