#pragma once

/// The GraphQL documents of classroom cohorts.
namespace ViviruZI::Platform::Queries {

inline constexpr const char* CreateCohortToken =
    R"(mutation CreateCohortToken {
                createCohortToken {
                    accessToken
                }
            })";

inline constexpr const char* ConnectCohort =
    R"(mutation ConnectCohort($streamKitSessionId: String!) {
                connectCohort(streamKitSessionId: $streamKitSessionId) {
                    success
                }
            })";

inline constexpr const char* UpdateStateDevice =
    R"(mutation UpdateStateDevice($deviceState: JSON!) {
                updateStateDevice(deviceState: $deviceState) {
                    success
                }
            })";

inline constexpr const char* UpdateStateAttempt =
    R"(mutation UpdateStateAttempt($attemptState: JSON!) {
                updateStateAttempt(attemptState: $attemptState) {
                    success
                }
            })";

inline constexpr const char* UpdateStateStream =
    R"(mutation UpdateStateStream($streaming: Boolean!, $streamingId: String) {
                updateStateStream(streaming: $streaming, streamingId: $streamingId) {
                    success
                }
            })";

} // namespace ViviruZI::Platform::Queries
