#pragma once

#include "Core/Json/JsonFwd.h"

#include <string>
#include <string_view>

namespace ViviruZI::Platform {

/// Proves that the application knows its secret, without sending it.
struct AppCredentialInput {
    std::string Id;
    std::string Nonce;
    /// Seconds since 1970.
    std::string Timestamp;
    /// The HMAC-SHA256 of nonce and timestamp under the secret.
    std::string Signature;

    /// A credential is good for one grant.
    static AppCredentialInput Generate(std::string appId, std::string_view appSecret);

    bool operator==(const AppCredentialInput&) const = default;
    static JsonMembers<AppCredentialInput> JsonTable();
};

} // namespace ViviruZI::Platform
