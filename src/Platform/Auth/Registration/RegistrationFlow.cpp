#include "Platform/Auth/Registration/RegistrationFlow.h"

#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Core/ScopeExit.h"
#include "Platform/Auth/Account.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/Auth/Registration/PendingRegistrations.h"
#include "Platform/Auth/Registration/RegistrationProtocol.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

RegistrationFlow::RegistrationFlow(std::shared_ptr<AuthContext> context, std::shared_ptr<Account> account,
                                   std::shared_ptr<PendingRegistrations> pending)
    : _context(std::move(context)), _account(std::move(account)), _pending(std::move(pending))
{
}

Task<Result<AuthInfo>> RegistrationFlow::HandleDeviceRegistrationAsync(SessionData session,
                                                                       std::function<void()> onWaitingForConfirmation,
                                                                       TokenData prior, CancellationToken ct)
{
    Log::Info(Logs::Plain, "Handling DEVICE_REGISTRATION");
    _registeringDevice = true;
    const ScopeExit finish([this] {
        _registeringDevice = false;
        _waitingRegistrationToken.clear();
    });

    const DateTime now = DateTime::UtcNow();
    const PendingRegistration entry{
        .VerificationCode = session.VerificationCode,
        .AccessToken = _context->Tokens->GetAccessToken(),
        .RefreshToken = _context->Tokens->GetRefreshToken(),
        .EnteredAt = now,
        .ExpiresAt = session.ExpiresAt.value_or(now + DefaultConfirmationWindow),
    };
    const bool isReRegistration = _context->Storage->HasVerificationCode();
    if (isReRegistration)
        KeepCurrentRegistration(prior);
    else
        co_await BeginFirstRegistration(entry.VerificationCode, ct);

    if (session.State == RegistrationState::ConfirmationRequired) {
        if (isReRegistration)
            co_await _pending->Add(entry, ct);
        Log::Info(Logs::Plain, "Device registration requires confirmation, polling...");
        _waitingRegistrationToken = entry.AccessToken;
        if (onWaitingForConfirmation)
            onWaitingForConfirmation();

        session = co_await AwaitConfirmation(session, entry.ExpiresAt, ct);
        if (session.State != RegistrationState::Completed) {
            co_await Abandon(entry.VerificationCode, session.State, isReRegistration, ct);
            co_return Result<AuthInfo>::Failure("Device registration confirmation timeout");
        }
        Log::Info(Logs::Plain, "Device registration confirmed");
    }

    if (isReRegistration)
        co_await _pending->Adopt(entry.VerificationCode, entry.EnteredAt, ct);
    co_return co_await SignInAsDevice(session, ct);
}

Task<Result<>> RegistrationFlow::Cancel(CancellationToken ct)
{
    if (_waitingRegistrationToken.empty())
        co_return Result<>::Success();

    const JsonValue variables = JsonObject{{"eventString", WireName(SessionEvent::Close)}};
    const auto answer = co_await _context->Api->ExecuteAsync<JsonValue>(Queries::UpdateSession, variables,
                                                                        _waitingRegistrationToken, ct);
    if (answer.IsSuccess)
        Log::Info(Logs::Plain, "Device registration closed");
    else
        Log::Warning(Logs::Plain, "Failed to close the device registration: {}", answer.Error);
    co_return answer.IsSuccess ? Result<>::Success() : Result<>::FailureOf(answer);
}

// The code is saved before it is confirmed, so that a confirmation after we have stopped waiting still counts.
Task<void> RegistrationFlow::BeginFirstRegistration(std::string code, CancellationToken ct)
{
    _context->Device->VerificationCode = code;
    co_await _context->Storage->SaveVerificationCodeAsync(code, ct);
    _context->Tokens->Clear();
}

void RegistrationFlow::KeepCurrentRegistration(const TokenData& prior)
{
    Log::Info(Logs::Plain,
              "Device already registered: keeping its code and tokens until the new registration is confirmed");
    if (prior.AccessToken.empty())
        _context->Tokens->Clear();
    else
        _context->Tokens->SetTokens(prior.AccessToken, prior.RefreshToken, "kept-during-registration");
}

Task<SessionData> RegistrationFlow::AwaitConfirmation(SessionData session, DateTime deadline, CancellationToken ct)
{
    const std::string token = _waitingRegistrationToken;
    while (session.State == RegistrationState::ConfirmationRequired && DateTime::UtcNow() < deadline) {
        co_await Delay(ConfirmationPoll, ct);
        const auto answer =
            co_await _context->Api->ExecuteAsync<SessionResponse>(Queries::CurrentSession, {}, token, ct);
        if (!answer.Value.Current) {
            Log::Warning(Logs::Plain, "Failed to poll session: {}", answer.Error);
            continue;
        }
        session = *answer.Value.Current;
        deadline = session.ExpiresAt.value_or(deadline);
        Log::Debug(Logs::Plain, "Waiting for confirmation, state: {}", session.State);
    }
    co_return session;
}

Task<void> RegistrationFlow::Abandon(std::string code, std::string state, bool isReRegistration, CancellationToken ct)
{
    if (isReRegistration && state != RegistrationState::ConfirmationRequired)
        co_await _pending->Remove(code, ct);
    if (!isReRegistration && state == RegistrationState::Closed) {
        _context->Device->VerificationCode.clear();
        _context->Storage->DeleteVerificationCode();
    }
    Log::Error(Logs::Plain, "Device registration not confirmed (state: {})", state);
}

Task<Result<AuthInfo>> RegistrationFlow::SignInAsDevice(SessionData session, CancellationToken ct)
{
    const auto grant = co_await _context->Grant(Queries::CreateTokenWithDevice, {}, ct);
    if (!grant.IsSuccess) {
        Log::Error(Logs::Plain, "Failed to exchange DEVICE token: {}", grant.Error);
        co_return Result<AuthInfo>::FailureOf(grant);
    }
    _context->SetTokens(grant.Value, "device-registration");

    const Result<DeviceData> device = co_await _account->LoadDevice(ct);
    Result<AuthInfo> signedIn = _context->ApplySessionState({
        .SessionType = SessionType::DeviceRegistration,
        .AccessMode = AccessMode::Permanent,
        .Device = device.IsSuccess ? std::optional(device.Value) : std::nullopt,
        .Session = std::move(session),
    });
    Log::Info(Logs::Plain, "DEVICE registration completed successfully");
    co_return signedIn;
}

} // namespace ViviruZI::Platform
