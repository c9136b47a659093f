#include "Platform/Auth/TokenRefresher.h"

#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Platform/Auth/AuthQueries.h"
#include "Platform/LogCategories.h"

namespace ViviruZI::Platform {

Task<Result<>> TokenRefresher::Refresh(CancellationToken ct)
{
    const TokenManager& tokens = *_context->Tokens;
    const std::uint64_t generation = tokens.Generation();
    if (!tokens.IsRefreshTokenValid()) {
        Log::Warning(Logs::Plain, "Refresh token invalid or expired");
        co_return co_await TryDeviceGrantFallbackAsync(generation, ct);
    }

    co_await _context->EnsureVerificationCodeLoadedAsync(ct);
    if (IsOutOfDate(generation))
        co_return Discard();
    Log::Info(Logs::Plain, "Refreshing access token");
    const auto grant = co_await _context->Grant(Queries::RefreshToken, tokens.GetRefreshToken(), ct);
    if (IsOutOfDate(generation))
        co_return Discard();
    if (grant.IsSuccess)
        co_return Accept(grant.Value, "refresh", "Token refreshed successfully");

    if (tokens.Claims() && tokens.Claims()->SessionType == SessionType::Anonymous &&
        grant.Kind == FailureKind::Refused && Contains(grant.Error, "[VALIDATION_FAILED]")) {
        Log::Warning(Logs::Plain, "Anonymous access ended, refresh refused: {}", grant.Error);
        AnonymousAccessEnded.Raise();
        co_return Result<>::FailureOf(grant);
    }
    Log::Warning(Logs::Plain, "Token refresh failed: {}, attempting DEVICE grant fallback", grant.Error);
    co_return co_await TryDeviceGrantFallbackAsync(generation, ct);
}

Task<Result<>> TokenRefresher::TryDeviceGrantFallbackAsync(std::uint64_t generation, CancellationToken ct)
{
    co_await _context->EnsureVerificationCodeLoadedAsync(ct);
    if (_context->Device->VerificationCode.empty()) {
        Log::Warning(Logs::Plain, "No verificationCode available for DEVICE grant fallback");
        co_return Result<>::Failure("Token refresh failed and no verificationCode for fallback");
    }
    if (_context->HasSignedInUser()) {
        Log::Info(Logs::Plain, "Skipping DEVICE grant fallback — user session token present, will not overwrite");
        co_return Result<>::Failure("Token refresh failed (DEVICE fallback skipped to preserve user session)");
    }

    Log::Info(Logs::Plain, "Attempting DEVICE grant fallback with verificationCode");
    const auto grant = co_await _context->Grant(Queries::CreateTokenWithDevice, {}, ct);
    if (IsOutOfDate(generation))
        co_return Discard();
    if (grant.IsSuccess)
        co_return Accept(grant.Value, "device-fallback", "DEVICE grant fallback successful — tokens restored");

    const std::string error = "DEVICE grant fallback failed: " + grant.Error;
    Log::Error(Logs::Plain, "{}", error);
    co_return Result<>::Failure(error);
}

Result<> TokenRefresher::Discard() const
{
    constexpr const char* Reason = "Token refresh discarded: the sign-in changed while it was under way";
    Log::Info(Logs::Plain, "{}", Reason);
    return Result<>::Failure(Reason);
}

Result<> TokenRefresher::Accept(const TokenResponse& granted, std::string source, std::string_view logLine) const
{
    _context->Tokens->RenewTokens(granted.CreateToken.AccessToken, granted.CreateToken.RefreshToken, std::move(source));
    Log::Info(Logs::Plain, "{}", logLine);
    return Result<>::Success();
}

} // namespace ViviruZI::Platform
