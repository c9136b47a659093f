/*
 * Holds the text of the requests that `RoleplayService` sends: two queries, for availability and
 * result, and two mutations, to start and to end an attempt. The variable names must match the
 * keys of the JSON objects built in the service, and the outermost field must match the key in the
 * response structure that reads it.
 */
#pragma once

/// The GraphQL documents of AI role-plays.
namespace ViviruZI::Platform::Queries {

inline constexpr const char* RoleplayAvailability =
    R"(query RoleplayAvailability($scenarioId: ID!) {
                roleplayAvailability(scenarioId: $scenarioId) {
                    available
                    reason
                }
            })";

// Only the scenario and the start time are marked as required. `$locale` may be null, which the
// service relies on when the caller names no language.
inline constexpr const char* StartRoleplayAttempt =
    "mutation StartRoleplayAttempt($scenarioId: ID!, $startedAt: String!, $locale: Locale, "
    "$clientGreeting: Boolean) {\n"
    "                startRoleplayAttempt(scenarioId: $scenarioId, startedAt: $startedAt, locale: "
    "$locale, clientGreeting: $clientGreeting) {\n"
    "                    attempt {\n"
    "                        id\n"
    "                    }\n"
    "                    sessionToken\n"
    "                    expiresAt\n"
    "                    maxDurationSeconds\n"
    "                    openingLine\n"
    "                }\n"
    "            }";

// The reason is an enum of the schema, so the service sends its wire name.
inline constexpr const char* EndRoleplayAttempt =
    R"(mutation EndRoleplayAttempt($attemptId: ID!, $reason: RoleplayEndReason!) {
                endRoleplayAttempt(attemptId: $attemptId, reason: $reason) {
                    attempt {
                        id
                    }
                }
            })";

// The selection must cover what the service's result record reads; a field left out here does not
// come back.
inline constexpr const char* RoleplayResult =
    R"(query RoleplayResult($attemptId: ID!) {
                roleplayResult(attemptId: $attemptId) {
                    state
                    stars
                    outcome {
                        label
                        valence
                    }
                    summary
                    recommendations
                }
            })";

} // namespace ViviruZI::Platform::Queries
