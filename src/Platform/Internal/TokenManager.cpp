/*
 * Holds the current token pair with the claims decoded from its access token, and mirrors it to
 * storage. Sign-in, renewal, sign-out and reload all replace the pair through `Hold`, which keeps
 * tokens and claims together, and then compare the user before and after to decide on an event. A
 * generation number marks where one sign-in ends and the next begins; renewals leave it alone.
 * There is no locking here, so callers must not change the pair from several threads at once.
 */
#include "Platform/Internal/TokenManager.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Data/Account/JwtDecoder.h"
#include "Platform/LogCategories.h"

#include <stdexcept>

namespace ViviruZI::Platform {
namespace {

constexpr auto RefreshMargin = std::chrono::minutes(5);

std::string ExpiryText(const TokenClaims& claims)
{
    return claims.ExpiresAt.Format("yyyy-MM-dd HH:mm:ssZ");
}

// Runs before anything is changed, so a refused call leaves the pair and the generation as they
// were.
void RequireAccessToken(const std::string& accessToken)
{
    if (accessToken.empty())
        throw std::invalid_argument("Access token cannot be null or empty");
}

} // namespace

TokenManager::TokenManager(std::shared_ptr<ITokenStorage> storage) : _storage(Required(std::move(storage), "storage"))
{
    LoadTokensFromStorage();
}

bool TokenManager::HasUser() const
{
    return _claims && !_claims->UserId.empty();
}

bool TokenManager::NeedsRefresh() const
{
    // With a margin of five minutes, a token that expires at 12:05 is due from 12:00 on, and one
    // that has already expired is due too.
    return _claims && !_refreshToken.empty() && _claims->ExpiresAt <= DateTime::UtcNow() + RefreshMargin;
}

bool TokenManager::IsAccessTokenValid() const
{
    return _claims && !_claims->IsExpired();
}

bool TokenManager::IsRefreshTokenValid() const
{
    // Decoded on each call, as only the access token's claims are kept. A refresh token that does
    // not decode counts as invalid here, though `NeedsRefresh` asks only that it is not empty.
    const std::optional<TokenClaims> claims = JwtDecoder::Decode(_refreshToken);
    return claims && !claims->IsExpired();
}

bool TokenManager::SessionTypeUnknown() const
{
    return _claims && !_claims->SessionId.empty() && !_claims->SessionType;
}

void TokenManager::SetTokens(std::string accessToken, std::string refreshToken, std::string source)
{
    RequireAccessToken(accessToken);
    // Must come before `RenewTokens`: it lifts a retirement, without which the new pair would not
    // be saved.
    BeginGeneration();
    RenewTokens(std::move(accessToken), std::move(refreshToken), source.empty() ? "unnamed" : std::move(source));
    if (_claims)
        SignedIn.Raise();
}

void TokenManager::RenewTokens(std::string accessToken, std::string refreshToken, std::string source)
{
    RequireAccessToken(accessToken);
    const bool hadUser = HasUser();
    // Copied now because `Hold` replaces the claims.
    const std::optional<TokenClaims> previous = _claims;
    Hold(std::move(accessToken), std::move(refreshToken), std::move(source));
    if (!_claims) {
        Log::Error(Logs::Plain, "Failed to decode access token");
        return;
    }

    // A type learned through `AdoptSessionType` survives a renewal within the same session. If the
    // new token names another session, the type stays unknown.
    if (SessionTypeUnknown() && previous && previous->SessionId == _claims->SessionId)
        _claims->SessionType = previous->SessionType;
    // Saving after `Retire` would put back the pair that it removed from storage.
    if (!_isRetired)
        _storage->SaveTokens(_accessToken, _refreshToken);
    Log::Info(Logs::Plain, "Tokens set for user: {}, expires: {}", _claims->UserId, ExpiryText(*_claims));
    AnnounceUserChange(hadUser);
}

void TokenManager::AdoptSessionType(const std::string& sessionId, SessionType type)
{
    // A known type is not overwritten. The first test also ensures that `_claims` is set before
    // the second one reads it.
    if (!SessionTypeUnknown() || _claims->SessionId != sessionId)
        return;
    _claims->SessionType = type;
    Log::Info(Logs::Plain, "Session type {} taken from the session: the token did not carry it", type);
}

void TokenManager::Clear()
{
    const bool hadUser = HasUser();
    BeginGeneration();
    Hold({}, {}, "cleared");
    _storage->ClearTokens();
    Log::Info(Logs::Plain, "Tokens cleared");
    AnnounceUserChange(hadUser);
}

void TokenManager::ReloadFromStorage()
{
    const bool hadUser = HasUser();
    BeginGeneration();
    LoadTokensFromStorage();
    AnnounceUserChange(hadUser);
}

void TokenManager::Retire()
{
    // The generation stays the same, so a renewal already under way is still accepted.
    _isRetired = true;
    _storage->ClearTokens();
}

void TokenManager::BeginGeneration()
{
    ++_generation;
    _isRetired = false;
}

void TokenManager::LoadTokensFromStorage()
{
    TokenData stored = _storage->LoadTokens();
    Hold(std::move(stored.AccessToken), std::move(stored.RefreshToken), "storage");
    if (_claims)
        Log::Info(Logs::Plain, "Loaded tokens from storage, expires: {}", ExpiryText(*_claims));
    else if (!_accessToken.empty())
        Log::Warning(Logs::Plain, "Stored access token is invalid");
}

void TokenManager::Hold(std::string accessToken, std::string refreshToken, std::string source)
{
    _accessToken = std::move(accessToken);
    _refreshToken = std::move(refreshToken);
    // Decodes the member, since the parameter has been moved from.
    _claims = JwtDecoder::Decode(_accessToken);
    _lastSource = std::move(source);
    _lastSetUtc = DateTime::UtcNow();
}

void TokenManager::AnnounceUserChange(bool hadUser)
{
    // Compares presence, not identity: going from one user straight to another raises nothing.
    if (HasUser() != hadUser)
        UserContextChanged.Raise(HasUser());
}

} // namespace ViviruZI::Platform
