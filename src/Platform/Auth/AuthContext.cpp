/*
 * Implements the steps that the sign-in paths share: building the variables of a grant, sending
 * it, storing the granted tokens and publishing the result to the session state. The tokens have
 * to be stored before the state is applied, because the state takes its claims from the token
 * manager.
 */
#include "Platform/Auth/AuthContext.h"

#include "Core/Log.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

JsonValue AuthContext::GrantVariables(JsonObject others) const
{
    // Goes in front of whatever the grant adds, such as device and then code.
    others.emplace(others.begin(), "device", Json::ToValue(*Device));
    return others;
}

Task<Result<TokenResponse>> AuthContext::Grant(const char* document, std::string bearer, CancellationToken ct) const
{
    return Api->ExecuteAsync<TokenResponse>(document, GrantVariables(), std::move(bearer), ct);
}

void AuthContext::SetTokens(const TokenResponse& granted, std::string source) const
{
    Tokens->SetTokens(granted.CreateToken.AccessToken, granted.CreateToken.RefreshToken, std::move(source));
}

Result<AuthInfo> AuthContext::ApplySessionState(AuthInfo authInfo) const
{
    Session->Update(true, authInfo.AccessMode, Tokens->Claims(), authInfo.User, authInfo.Device, authInfo.Session);
    return Result<AuthInfo>::Success(std::move(authInfo));
}

Task<void> AuthContext::EnsureVerificationCodeLoadedAsync(CancellationToken ct)
{
    if (!Device->VerificationCode.empty())
        co_return;
    try {
        const std::string code = co_await Storage->LoadVerificationCodeAsync(ct);
        // Looked at a second time because a code may have been set while the load was suspended;
        // that one wins over the stored one.
        if (!code.empty() && Device->VerificationCode.empty()) {
            Device->VerificationCode = code;
            Log::Info(Logs::Plain, "Loaded stored verificationCode into DeviceInfo");
        }
    } catch (const std::exception& error) {
        Log::Warning(Logs::Plain, "Failed to load verificationCode from storage");
        Log::Exception(Logs::Plain, error);
    }
}

} // namespace ViviruZI::Platform
