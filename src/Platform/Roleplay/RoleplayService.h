/*
 * Declares the GraphQL implementation of the role-play interface. The public methods wrap the
 * private coroutines of the same purpose in `Guard`, and all requests go through one shared
 * client. The service keeps no record of running attempts, so the caller holds the attempt id
 * between start, end and result.
 */
#pragma once

#include "Platform/Internal/GraphQLClient.h"
#include "Platform/Services/IRoleplayService.h"

#include <memory>

namespace ViviruZI::Platform {

class RoleplayService final : public IRoleplayService, public std::enable_shared_from_this<RoleplayService> {
public:
    /// Starting waits for the avatar service, which can be slow.
    static constexpr int StartTimeoutSeconds = 60;
    // Applied to the current time in the local zone to fill `startedAt`.
    static constexpr const char* LocalTimestampFormat = "yyyy-MM-ddTHH:mm:sszzzz";

    RoleplayService(std::shared_ptr<GraphQLClient> graphqlClient);

    /// The variables of `Queries::EndRoleplayAttempt`.
    static JsonValue EndVariables(const std::string& attemptId, RoleplayEndReason reason);

    Task<Result<RoleplayAvailability>> GetAvailabilityAsync(std::string scenarioId, CancellationToken ct = {}) override;
    // The locale may have any case and surrounding blanks; an empty one leaves the choice to the
    // backend.
    Task<Result<RoleplayStart>> StartAttemptAsync(std::string scenarioId, std::string locale,
                                                  CancellationToken ct = {}) override;
    // Success carries no value: it says only that the request was accepted.
    Task<Result<>> EndAttemptAsync(std::string attemptId, RoleplayEndReason reason, CancellationToken ct = {}) override;
    Task<Result<RoleplayResult>> GetResultAsync(std::string attemptId, CancellationToken ct = {}) override;

private:
    Task<Result<RoleplayAvailability>> FetchAvailability(std::string scenarioId, CancellationToken ct);
    Task<Result<RoleplayStart>> Start(std::string scenarioId, std::string locale, CancellationToken ct);
    Task<Result<>> End(std::string attemptId, RoleplayEndReason reason, CancellationToken ct);
    Task<Result<RoleplayResult>> FetchResult(std::string attemptId, CancellationToken ct);
    void LogRefusedStart(const std::string& error) const;

    // Defined in the source file, which is enough because only the members there use it.
    template <class T>
    Task<Result<T>> Guard(Task<Result<T>> work, std::string_view method, std::string_view field) const;

    std::shared_ptr<GraphQLClient> _graphqlClient;
};

} // namespace ViviruZI::Platform
