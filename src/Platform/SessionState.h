/*
 * Keeps one snapshot of the session in memory, replaced whole by the full update, in part by the
 * narrower ones, and reset by clearing. It raises no event and takes no lock, so a reader learns
 * of a change only by asking again.
 */
#pragma once

#include "Data/Account/TokenClaims.h"
#include "Platform/Records/AuthInfo.h"

#include <optional>
#include <utility>

namespace ViviruZI::Platform {

/// The picture of the current session that the screens read. Its claims are a copy taken at sign-in.
class SessionState {
public:
    bool IsAuthenticated() const { return _isAuthenticated; }
    Platform::AccessMode AccessMode() const { return _accessMode; }
    // The optionals are handed out by reference, so a later update changes what a holder sees;
    // copy the value to keep it.
    const std::optional<TokenClaims>& Claims() const { return _claims; }
    const std::optional<UserData>& User() const { return _user; }
    const std::optional<DeviceData>& Device() const { return _device; }
    const std::optional<SessionData>& Session() const { return _session; }

    /// By the user's record when there is one, and otherwise by the claims.
    bool IsAnonymous() const { return _user ? _user->IsAnonymous : _claims && _claims->IsAnonymous; }

    // A record that the caller leaves out becomes empty rather than staying as it was.
    void Update(bool isAuthenticated, Platform::AccessMode accessMode, std::optional<TokenClaims> claims,
                std::optional<UserData> user = {}, std::optional<DeviceData> device = {},
                std::optional<SessionData> session = {})
    {
        _isAuthenticated = isAuthenticated;
        _accessMode = accessMode;
        _claims = std::move(claims);
        _user = std::move(user);
        _device = std::move(device);
        _session = std::move(session);
    }

    void UpdateUser(std::optional<UserData> user) { _user = std::move(user); }
    void UpdateDevice(std::optional<DeviceData> device) { _device = std::move(device); }
    // Assigns a default-constructed state, so the field initialisers decide what a cleared session
    // looks like.
    void Clear() { *this = {}; }

private:
    bool _isAuthenticated = false;
    Platform::AccessMode _accessMode = Platform::AccessMode::Temporary;
    std::optional<TokenClaims> _claims;
    std::optional<UserData> _user;
    std::optional<DeviceData> _device;
    std::optional<SessionData> _session;
};

} // namespace ViviruZI::Platform
