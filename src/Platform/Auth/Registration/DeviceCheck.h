#pragma once

#include "Platform/Auth/AuthContext.h"

namespace ViviruZI::Platform {

/// Signs a registered device in with its stored verification code. When the platform does not recognise the device,
/// because its hardware id has changed, the registration is bound to an id of our own.
class DeviceCheck : public std::enable_shared_from_this<DeviceCheck> {
public:
    explicit DeviceCheck(std::shared_ptr<AuthContext> context) : _context(std::move(context)) {}

    Task<Result<DeviceData>> Run(CancellationToken ct);
    /// Leaves the tokens and the cached record alone.
    Task<void> ClearRegistration(CancellationToken ct);

private:
    struct SignedInDevice {
        TokenData Tokens;
        DeviceData Record;
    };

    struct Recovery {
        bool GrantSucceeded = false;
        std::optional<SignedInDevice> Device;
        std::string Error;
        FailureKind Kind = FailureKind::Other;
    };

    Task<Result<SignedInDevice>> AttemptDeviceGrantAndQueryAsync(CancellationToken ct);
    Task<Result<TokenResponse>> GrantWithRetries(CancellationToken ct);
    Task<Result<SignedInDevice>> RecoverOnce(std::string verificationCode, CancellationToken ct);
    Task<Recovery> TryRecoverDeviceAsync(std::string verificationCode, CancellationToken ct);
    Task<std::string> StableDeviceId(CancellationToken ct);
    Task<Result<DeviceResponse>> QueryDevice(const TokenData& tokens, CancellationToken ct) const;

    std::shared_ptr<AuthContext> _context;
    bool _recoveryAttempted = false;
    bool _recoveryErrorLogged = false;
};

} // namespace ViviruZI::Platform
