#pragma once

#include <string>

#include "Data/Account/TokenData.h"

namespace ViviruZI::inline Data {

/// Keeps the token pair across restarts, sealed at rest.
class ITokenStorage {
public:
    virtual ~ITokenStorage() = default;

    /// Replaces any earlier pair. A failure is logged and thrown.
    virtual void SaveTokens(const std::string& accessToken, const std::string& refreshToken) = 0;
    /// Never fails: both tokens are empty when nothing usable is stored. A store that cannot be parsed is cleared.
    virtual TokenData LoadTokens() = 0;
    /// A failure is only logged.
    virtual void ClearTokens() = 0;
    virtual bool HasTokens() const = 0;
};

} // namespace ViviruZI::inline Data
