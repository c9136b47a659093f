#include "Platform/Auth/SignInGrants.h"

#include "Core/Log.h"
#include "Platform/Auth/Account.h"
#include "Platform/Auth/AppCredentialInput.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/Auth/Registration/RegistrationFlow.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

SignInGrants::SignInGrants(std::shared_ptr<AuthContext> context, std::shared_ptr<Account> account,
                           std::shared_ptr<RegistrationFlow> registration, std::string appId, std::string appSecret)
    : _context(std::move(context)),
      _account(std::move(account)),
      _registration(std::move(registration)),
      _appId(std::move(appId)),
      _appSecret(std::move(appSecret))
{
}

Task<Result<AuthInfo>> SignInGrants::WithDemo(CancellationToken ct)
{
    Log::Info(Logs::Plain, "Authenticating with DEMO grant");
    const auto grant = co_await _context->Grant(Queries::CreateTokenWithDemo, {}, ct);
    if (!grant.IsSuccess)
        co_return Refuse(Log::Level::Warning, "DEMO authentication failed: ", grant.Error, grant.Kind);
    _context->SetTokens(grant.Value, "demo");
    co_return Complete({.AccessMode = AccessMode::Permanent}, "DEMO authentication successful");
}

Task<Result<AuthInfo>> SignInGrants::WithCode(std::string code, std::function<void()> onWaitingForConfirmation,
                                              CancellationToken ct)
{
    if (code.empty())
        co_return Result<AuthInfo>::Failure("Code cannot be null or empty");

    Log::Info(Logs::Plain, "Authenticating with CODE grant");
    // A registration may put this pair back, which must not bring back a member who has left.
    const TokenManager& tokens = *_context->Tokens;
    const TokenData prior =
        tokens.IsRetired() ? TokenData() : TokenData{tokens.GetAccessToken(), tokens.GetRefreshToken()};
    co_await _context->EnsureVerificationCodeLoadedAsync(ct);
    const auto grant = co_await _context->Api->ExecuteAsync<TokenResponse>(
        Queries::CreateTokenWithCode, _context->GrantVariables({{"code", code}}), {}, ct);
    if (!grant.IsSuccess)
        co_return Refuse(Log::Level::Warning, "CODE authentication failed: ", grant.Error, grant.Kind);
    _context->SetTokens(grant.Value, "code");

    const auto opened = co_await _context->Api->ExecuteAsync<SessionResponse>(_context->CurrentSessionQuery, {},
                                                                              grant.Value.CreateToken.AccessToken, ct);
    if (!opened.IsSuccess)
        co_return Refuse(Log::Level::Error, "Failed to query session: ", opened.Error, opened.Kind);
    if (!opened.Value.Current)
        throw std::runtime_error("Session data is null");

    const SessionData& session = *opened.Value.Current;
    switch (session.SessionType) {
    case SessionType::Login: co_return co_await ExchangeLoginSessionAsync(session, ct);
    case SessionType::DeviceRegistration:
        co_return co_await _registration->HandleDeviceRegistrationAsync(session, std::move(onWaitingForConfirmation),
                                                                        prior, ct);
    case SessionType::Lms:
    case SessionType::Anonymous:
        co_return _context->ApplySessionState(
            {.SessionType = session.SessionType, .AccessMode = AccessMode::Temporary, .Session = session});
    }
    co_return Refuse(Log::Level::Warning, "", fmt::format("Unknown session type: {}", session.SessionType));
}

Task<Result<AuthInfo>> SignInGrants::WithAppCredential(CancellationToken ct)
{
    if (_appId.empty() || _appSecret.empty()) {
        Log::Error(Logs::Plain, "AppId/AppSecret not configured");
        co_return Result<AuthInfo>::Failure("AppId/AppSecret not configured for anonymous app mode");
    }

    Log::Info(Logs::Plain, "Authenticating with APP grant (anonymous mode)");
    const JsonValue credential = Json::ToValue(AppCredentialInput::Generate(_appId, _appSecret));
    const auto grant = co_await _context->Api->ExecuteAsync<TokenResponse>(
        Queries::CreateTokenWithApp, _context->GrantVariables({{"appCredential", credential}}), {}, ct);
    if (!grant.IsSuccess)
        co_return Refuse(Log::Level::Warning, "APP authentication failed: ", grant.Error, grant.Kind);
    _context->SetTokens(grant.Value, "app");
    co_return Complete({.AccessMode = AccessMode::Permanent, .RequiresTermsAcceptance = true},
                       "APP authentication successful");
}

Task<Result<AuthInfo>> SignInGrants::WithGroup(std::string userId, CancellationToken ct)
{
    Log::Info(Logs::Plain, "Creating GROUP token, userId: {}", userId.empty() ? "null" : userId);
    if (_context->Device->VerificationCode.empty()) {
        Log::Warning(Logs::Plain, "No verificationCode in DeviceInfo — device must be registered first");
        co_return Result<AuthInfo>::Failure("Device not registered. Missing verificationCode.");
    }

    JsonValue variables = _context->GrantVariables();
    if (!userId.empty())
        variables.Set("userId", userId);
    const char* document = userId.empty() ? Queries::CreateTokenWithGroup : Queries::CreateTokenWithGroupAndUserId;
    const auto grant = co_await _context->Api->ExecuteWithAuthAsync<TokenResponse>(document, std::move(variables), ct);
    if (!grant.IsSuccess)
        co_return Refuse(Log::Level::Warning, "Failed to create GROUP token: ", grant.Error, grant.Kind);
    _context->SetTokens(grant.Value, "group");
    co_return Complete({.SessionType = SessionType::DeviceRegistration, .AccessMode = AccessMode::Permanent},
                       "GROUP token created successfully");
}

Task<Result<AuthInfo>> SignInGrants::ExchangeLoginSessionAsync(SessionData session, CancellationToken ct)
{
    Log::Info(Logs::Plain, "Exchanging LOGIN session");
    const auto grant =
        co_await _context->Grant(Queries::CreateTokenWithLoginSession, _context->Tokens->GetAccessToken(), ct);
    if (!grant.IsSuccess)
        co_return Refuse(Log::Level::Error, "Failed to exchange LOGIN session: ", grant.Error, grant.Kind);
    _context->SetTokens(grant.Value, "login-session");

    AuthInfo authInfo{
        .SessionType = SessionType::Login, .AccessMode = AccessMode::Permanent, .Session = std::move(session)};
    if (const auto user = co_await _account->LoadUser(ct); user.IsSuccess) {
        authInfo.RequiresTermsAcceptance = !user.Value.HasAcceptedTermsOfUse;
        authInfo.User = user.Value;
    }
    co_return Complete(std::move(authInfo), "LOGIN session exchanged successfully");
}

Result<AuthInfo> SignInGrants::Refuse(Log::Level level, std::string_view logPrefix, const std::string& error,
                                      FailureKind kind) const
{
    Log::Write(level, Logs::Plain, fmt::format("{}{}", logPrefix, error));
    return Result<AuthInfo>::Failure(error, kind);
}

Result<AuthInfo> SignInGrants::Complete(AuthInfo authInfo, std::string_view logLine) const
{
    Result<AuthInfo> signedIn = _context->ApplySessionState(std::move(authInfo));
    Log::Info(Logs::Plain, "{}", logLine);
    return signedIn;
}

} // namespace ViviruZI::Platform
