#pragma once

#include "Core/Json/Json.h"
#include "Data/Account/DeviceData.h"
#include "Data/Account/SessionData.h"
#include "Data/Account/TokenData.h"
#include "Data/Account/UserData.h"

#include <optional>

// What the `data` of the answers to Auth/AuthQueries.h is read into.
namespace ViviruZI::Platform {

struct TokenResponse {
    /// Empty when the answer holds no pair, which the token manager refuses.
    TokenData CreateToken;
    static JsonMembers<TokenResponse> JsonTable() { return {{"createToken", &TokenResponse::CreateToken}}; }
};

struct SessionResponse {
    std::optional<SessionData> Current;
    static JsonMembers<SessionResponse> JsonTable() { return {{"currentSession", &SessionResponse::Current}}; }
};

struct UserResponse {
    std::optional<UserData> Current;
    static JsonMembers<UserResponse> JsonTable() { return {{"currentUser", &UserResponse::Current}}; }
};

struct DeviceResponse {
    std::optional<DeviceData> Current;
    static JsonMembers<DeviceResponse> JsonTable() { return {{"currentDevice", &DeviceResponse::Current}}; }
};

} // namespace ViviruZI::Platform
