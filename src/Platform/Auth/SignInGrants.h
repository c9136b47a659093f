#pragma once

#include "Core/Log.h"
#include "Platform/Auth/AuthContext.h"

#include <functional>

namespace ViviruZI::Platform {

class Account;
class RegistrationFlow;

/// The ways of signing in. Each stores the granted pair first and fills in the session state last.
class SignInGrants : public std::enable_shared_from_this<SignInGrants> {
public:
    SignInGrants(std::shared_ptr<AuthContext> context, std::shared_ptr<Account> account,
                 std::shared_ptr<RegistrationFlow> registration, std::string appId, std::string appSecret);

    Task<Result<AuthInfo>> WithDemo(CancellationToken ct);
    /// What a code signs in depends on the type of the platform session that it opens.
    Task<Result<AuthInfo>> WithCode(std::string code, std::function<void()> onWaitingForConfirmation,
                                    CancellationToken ct);
    Task<Result<AuthInfo>> WithAppCredential(CancellationToken ct);
    Task<Result<AuthInfo>> WithGroup(std::string userId, CancellationToken ct);

private:
    Task<Result<AuthInfo>> ExchangeLoginSessionAsync(SessionData session, CancellationToken ct);
    Result<AuthInfo> Refuse(Log::Level level, std::string_view logPrefix, const std::string& error,
                            FailureKind kind = FailureKind::Other) const;
    Result<AuthInfo> Complete(AuthInfo authInfo, std::string_view logLine) const;

    std::shared_ptr<AuthContext> _context;
    std::shared_ptr<Account> _account;
    std::shared_ptr<RegistrationFlow> _registration;
    std::string _appId;
    std::string _appSecret;
};

} // namespace ViviruZI::Platform
