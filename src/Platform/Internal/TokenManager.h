#pragma once

#include "Core/Event.h"
#include "Core/Time/DateTime.h"
#include "Data/Account/TokenClaims.h"
#include "Data/Services/ITokenStorage.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Platform {

/// Owns the token pair of the signed-in user or device, and keeps the storage in step with it. An absent token is
/// an empty text.
class TokenManager {
public:
    /// Loads the stored pair.
    TokenManager(std::shared_ptr<ITokenStorage> storage);

    /// Raised with `HasUser` whenever that flips, once the new pair is in place.
    Event<bool> UserContextChanged;
    /// Raised after each sign-in, once its pair is in place, also when the user stays the same.
    Event<> SignedIn;

    const std::string& GetAccessToken() const { return _accessToken; }
    const std::string& GetRefreshToken() const { return _refreshToken; }
    const std::optional<TokenClaims>& Claims() const { return _claims; }

    bool HasUser() const;
    /// The access token expires within five minutes, and there is a refresh token.
    bool NeedsRefresh() const;
    bool IsAccessTokenValid() const;
    bool IsRefreshTokenValid() const;
    /// The token belongs to a platform session but does not say of which type.
    bool SessionTypeUnknown() const;

    /// Takes the pair of a new sign-in. Throws for an empty access token, and when the storage fails.
    void SetTokens(std::string accessToken, std::string refreshToken, std::string source = {});
    /// As `SetTokens`, for a fresh pair of the same sign-in.
    void RenewTokens(std::string accessToken, std::string refreshToken, std::string source);
    void AdoptSessionType(const std::string& sessionId, SessionType type);
    void Clear();
    void ReloadFromStorage();

    /// Changes with every sign-in and sign-out. A renewal that was asked for under another value is out of date.
    std::uint64_t Generation() const { return _generation; }

    /// Ends the sign-in for every later start of the application. Until the next sign-in the pair and its renewals
    /// go on serving requests, but from memory only.
    void Retire();
    bool IsRetired() const { return _isRetired; }

    /// What made the last change, and when; for diagnostics.
    const std::string& LastSource() const { return _lastSource; }
    DateTime LastSetUtc() const { return _lastSetUtc; }

private:
    void BeginGeneration();
    void LoadTokensFromStorage();
    void Hold(std::string accessToken, std::string refreshToken, std::string source);
    void AnnounceUserChange(bool hadUser);

    std::shared_ptr<ITokenStorage> _storage;
    std::string _accessToken;
    std::string _refreshToken;
    std::optional<TokenClaims> _claims;
    std::uint64_t _generation = 0;
    bool _isRetired = false;
    std::string _lastSource;
    DateTime _lastSetUtc;
};

} // namespace ViviruZI::Platform
