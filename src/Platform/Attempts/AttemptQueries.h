#pragma once

/// The GraphQL documents of result reporting.
namespace ViviruZI::Platform::Queries {

inline constexpr const char* RecordAttempt =
    R"(mutation RecordAttempt($events: [EventInput!]!) {
                recordAttempt(events: $events) {
                    status
                }
            })";

/// Sent under the refresh token that an attempt was queued with.
inline constexpr const char* RefreshAttemptToken =
    R"(mutation RefreshToken($device: DeviceInput!) {
                createToken(device: $device grant: REFRESH) {
                    accessToken
                    refreshToken
                }
            })";

} // namespace ViviruZI::Platform::Queries
