#pragma once

#include "Data/Services/INetworkChecker.h"
#include "Platform/Auth/AuthResponses.h"
#include "Platform/Internal/GraphQLClient.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/Internal/TokenManager.h"
#include "Platform/Records/DeviceInfo.h"
#include "Platform/SessionState.h"

#include <memory>
#include <string>

namespace ViviruZI::Platform {

/// What the parts of the auth service share: its dependencies, and the few steps that several of them take.
struct AuthContext : std::enable_shared_from_this<AuthContext> {
    std::shared_ptr<GraphQLClient> Api;
    std::shared_ptr<TokenManager> Tokens;
    std::shared_ptr<StorageService> Storage;
    std::shared_ptr<SessionState> Session;
    std::shared_ptr<INetworkChecker> Network;
    /// Shared with attempt reporting, so that a verification code set here travels with every grant.
    std::shared_ptr<DeviceInfo> Device;
    const char* CurrentSessionQuery = nullptr;

    /// The token speaks for a user who has not left the device.
    bool HasSignedInUser() const { return Tokens->HasUser() && !Tokens->IsRetired(); }

    /// The variables of a grant: this device, and whatever else it takes.
    JsonValue GrantVariables(JsonObject others = {}) const;
    /// Sends a grant that takes nothing but this device.
    Task<Result<TokenResponse>> Grant(const char* document, std::string bearer, CancellationToken ct) const;
    void SetTokens(const TokenResponse& granted, std::string source) const;
    /// The last step of every successful sign-in.
    Result<AuthInfo> ApplySessionState(AuthInfo authInfo) const;

    /// Puts the stored verification code on the device description unless that has one. Never fails.
    Task<void> EnsureVerificationCodeLoadedAsync(CancellationToken ct);
};

} // namespace ViviruZI::Platform
