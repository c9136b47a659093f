/*
 * Condenses a queued attempt into a summary that replaces each token with a flag telling whether
 * it has expired.
 */
#include "Data/Attempts/PendingAttemptInfo.h"

#include <algorithm>

#include "Core/Text/Strings.h"
#include "Data/Account/JwtDecoder.h"

namespace ViviruZI::inline Data {

namespace {

bool IsExpired(std::string_view token)
{
    const std::optional<TokenClaims> claims = JwtDecoder::Decode(token);
    // The test for missing claims comes first, as an empty optional must not be dereferenced.
    return !claims || claims->IsExpired();
}

} // namespace

PendingAttemptInfo PendingAttemptInfo::Of(const PendingAttempt& attempt)
{
    std::vector<std::string> scenarioIds;
    for (const EventInputData& event : attempt.Events) {
        // Empty ids are skipped, and the linear search keeps the order of first appearance, which
        // a sorted set would lose: A, empty, B, A gives "A,B".
        if (!event.ScenarioId.empty() && std::ranges::find(scenarioIds, event.ScenarioId) == scenarioIds.end()) {
            scenarioIds.push_back(event.ScenarioId);
        }
    }
    return {
        .Id = attempt.Id,
        .CreatedAt = attempt.CreatedAt,
        .RetryCount = attempt.RetryCount,
        .EventCount = static_cast<int>(attempt.Events.size()),
        .ScenarioIds = Join(scenarioIds, ","),
        .AccessTokenExpired = IsExpired(attempt.AccessToken),
        .RefreshTokenExpired = IsExpired(attempt.RefreshToken),
        .LostReported = attempt.LostReported,
    };
}

} // namespace ViviruZI::inline Data
