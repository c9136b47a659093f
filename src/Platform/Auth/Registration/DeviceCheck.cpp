#include "Platform/Auth/Registration/DeviceCheck.h"

#include "Core/Async/Waits.h"
#include "Core/Crypto/SecureRandom.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/Auth/Registration/RegistrationProtocol.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {
namespace {

constexpr int GrantAttempts = 3;
constexpr auto GrantRetryStep = 1500ms;

} // namespace

Task<Result<DeviceData>> DeviceCheck::Run(CancellationToken ct)
{
    TokenManager& tokens = *_context->Tokens;

    const std::string code = co_await _context->Storage->LoadVerificationCodeAsync(ct);
    if (code.empty()) {
        Log::Info(Logs::Plain, "No stored verificationCode, device not previously registered");
        co_return Result<DeviceData>::Failure("No stored verification code");
    }
    Log::Info(Logs::Plain, "Found stored verificationCode, attempting device check");
    _context->Device->VerificationCode = code;

    const TokenData prior{tokens.GetAccessToken(), tokens.GetRefreshToken()};
    const bool hadRestorableUser = _context->HasSignedInUser() && tokens.IsRefreshTokenValid();
    auto signedIn = co_await AttemptDeviceGrantAndQueryAsync(ct);
    if (signedIn.IsSuccess && signedIn.Value.Record.Registration == DeviceRegistration::Unregistered)
        signedIn = co_await RecoverOnce(code, ct);
    if (!signedIn.IsSuccess)
        co_return Result<DeviceData>::FailureOf(signedIn);

    const auto& [granted, device] = signedIn.Value;
    if (device.Registration == DeviceRegistration::RegisteredTrainee && hadRestorableUser) {
        tokens.SetTokens(prior.AccessToken, prior.RefreshToken, "restore-kept-user");
        Log::Info(Logs::Plain, "Shared-device restore: TRAINEE with refreshable login — kept user token");
    } else {
        tokens.SetTokens(granted.AccessToken, granted.RefreshToken, "restore-device");
        Log::Info(Logs::Plain, "Shared-device restore: adopted v5 DEVICE token (mode={})", device.Registration);
    }
    co_await _context->Storage->SaveCachedDataAsync("device", Json::Write(device), ct);
    Log::Info(Logs::Plain, "Device check successful: {}, mode: {}", device.Name, device.Registration);
    co_return Result<DeviceData>::Success(device);
}

Task<void> DeviceCheck::ClearRegistration(CancellationToken ct)
{
    Log::Info(Logs::Plain, "Clearing device registration (verificationCode + device-id override)");
    _context->Device->VerificationCode.clear();
    _context->Storage->DeleteVerificationCode();
    _context->Storage->DeleteEffectiveDeviceId();
    co_await _context->Storage->SavePendingRegistrationsAsync({}, ct);
}

Task<Result<DeviceCheck::SignedInDevice>> DeviceCheck::AttemptDeviceGrantAndQueryAsync(CancellationToken ct)
{
    using Outcome = Result<SignedInDevice>;
    const auto failed = [&](const std::string& error) {
        Log::Warning(Logs::Plain, "Device check failed — keeping verificationCode for retry: {}", error);
        return Outcome::Failure(error);
    };

    const auto grant = co_await GrantWithRetries(ct);
    if (!grant.IsSuccess)
        co_return failed(grant.Error);
    const auto query = co_await QueryDevice(grant.Value.CreateToken, ct);
    if (!query.IsSuccess) {
        Log::Warning(Logs::Plain, "currentDevice query failed: {}", query.Error);
        co_return failed(query.Error);
    }
    if (!query.Value.Current) {
        Log::Warning(Logs::Plain, "currentDevice returned null after grant — keeping verificationCode");
        co_return Outcome::Failure("Device data is null");
    }
    co_return Outcome::Success({grant.Value.CreateToken, *query.Value.Current});
}

Task<Result<TokenResponse>> DeviceCheck::GrantWithRetries(CancellationToken ct)
{
    for (int attempt = 1;; ++attempt) {
        const auto grant = co_await _context->Grant(Queries::CreateTokenWithDevice, {}, ct);
        if (!grant.IsSuccess)
            Log::Warning(Logs::Plain, "Device grant attempt {}/{} failed: {}", attempt, GrantAttempts, grant.Error);
        if (grant.IsSuccess || attempt == GrantAttempts)
            co_return grant;
        co_await Delay(attempt * GrantRetryStep, ct);
    }
}

Task<Result<DeviceCheck::SignedInDevice>> DeviceCheck::RecoverOnce(std::string verificationCode, CancellationToken ct)
{
    using Outcome = Result<SignedInDevice>;

    if (std::exchange(_recoveryAttempted, true)) {
        Log::Info(Logs::Plain, "Device unregistered; recovery already attempted this session — showing login");
        co_return Outcome::Failure("Device unregistered; recovery already attempted this session");
    }
    const Recovery recovery = co_await TryRecoverDeviceAsync(verificationCode, ct);
    if (recovery.Device && recovery.Device->Record.Registration != DeviceRegistration::Unregistered)
        co_return Outcome::Success(*recovery.Device);

    if (IsDefinitiveRecoveryRejection(recovery.GrantSucceeded, recovery.Kind, recovery.Error)) {
        Log::Info(
            Logs::Plain,
            "Shared-device recovery: backend rejected the rebind as unrecoverable ({}) — clearing stored registration",
            recovery.Error);
        co_await ClearRegistration(ct);
        co_return Outcome::Failure(recovery.Error, recovery.Kind);
    }

    _recoveryAttempted = false;
    if (ContainsIgnoreCase(_context->Device->Os, "iOS") && !std::exchange(_recoveryErrorLogged, true))
        Log::Error(Logs::Plain,
                   "Shared-device recovery failed (transient) — device unregistered and rebind did not bind ({})",
                   recovery.Error);
    co_return recovery.Error.empty() ? Outcome::Failure("Device unregistered; recovery unavailable")
                                     : Outcome::Failure(recovery.Error, recovery.Kind);
}

Task<DeviceCheck::Recovery> DeviceCheck::TryRecoverDeviceAsync(std::string verificationCode, CancellationToken ct)
{
    DeviceInfo rebound = *_context->Device;
    rebound.Id = co_await StableDeviceId(ct);
    rebound.VerificationCode = verificationCode;

    const JsonValue variables = JsonObject{{"device", Json::ToValue(rebound)}};
    const auto grant =
        co_await _context->Api->ExecuteAsync<TokenResponse>(Queries::CreateTokenWithRecovery, variables, {}, ct);
    if (!grant.IsSuccess) {
        Log::Warning(Logs::Plain, "Recovery grant failed: {}", grant.Error);
        co_return Recovery{.Error = grant.Error, .Kind = grant.Kind};
    }
    _context->Device->Id = rebound.Id;
    _context->SetTokens(grant.Value, "recovery");

    const auto query = co_await QueryDevice(grant.Value.CreateToken, ct);
    if (!query.Value.Current) {
        Log::Warning(Logs::Plain,
                     "Recovery grant succeeded but currentDevice query failed ({}) — will resolve next launch",
                     query.Error);
        co_return Recovery{.GrantSucceeded = true,
                           .Error = query.Error.empty() ? "currentDevice failed after recovery" : query.Error,
                           .Kind = query.Kind};
    }
    Log::Info(Logs::Plain, "Recovery succeeded, device rebound (mode: {})", query.Value.Current->Registration);
    co_return Recovery{.GrantSucceeded = true, .Device = SignedInDevice{grant.Value.CreateToken, *query.Value.Current}};
}

Task<std::string> DeviceCheck::StableDeviceId(CancellationToken ct)
{
    std::string id = co_await _context->Storage->LoadEffectiveDeviceIdAsync(ct);
    if (id.empty()) {
        id = NewGuid();
        co_await _context->Storage->SaveEffectiveDeviceIdAsync(id, ct);
        Log::Info(Logs::Recovery, "generated new stable device id");
    }
    co_return id;
}

Task<Result<DeviceResponse>> DeviceCheck::QueryDevice(const TokenData& tokens, CancellationToken ct) const
{
    return _context->Api->ExecuteAsync<DeviceResponse>(Queries::CurrentDevice, {}, tokens.AccessToken, ct);
}

} // namespace ViviruZI::Platform
