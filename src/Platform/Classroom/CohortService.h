/*
 * Declares the implementation of ICohortService that works over a shared GraphQLClient. Each
 * public call returns a task of a Result, so a caller has to look at IsSuccess before it uses the
 * outcome. The private helpers take the GraphQL document, its variables and the name of the
 * answer's field as parameters, so one helper can serve several operations.
 */
#pragma once

#include "Platform/Internal/GraphQLClient.h"
#include "Platform/Services/ICohortService.h"

#include <memory>

namespace ViviruZI::Platform {

// Calling shared_from_this needs an object that a shared_ptr already owns, so create this one with
// make_shared.
class CohortService final : public ICohortService, public std::enable_shared_from_this<CohortService> {
public:
    CohortService(std::shared_ptr<GraphQLClient> graphqlClient);

    Task<Result<std::string>> CreateCohortTokenAsync(CancellationToken ct = {}) override;
    Task<Result<>> ConnectCohortAsync(std::string streamKitSessionId, CancellationToken ct = {}) override;
    Task<Result<>> UpdateDeviceStateAsync(JsonValue deviceState, CancellationToken ct = {}) override;
    Task<Result<>> UpdateAttemptStateAsync(JsonValue attemptState, CancellationToken ct = {}) override;
    Task<Result<>> UpdateStreamStateAsync(bool streaming, std::string streamingId, CancellationToken ct = {}) override;

private:
    /// Gives the answer's payload, which is its member named `field`.
    Task<Result<JsonValue>> Call(const char* method, std::string field, const char* document, JsonValue variables,
                                 CancellationToken ct);
    Task<Result<JsonValue>> Send(std::string field, const char* document, JsonValue variables, CancellationToken ct);
    Task<Result<>> Report(const char* method, std::string field, const char* document, JsonValue variables,
                          CancellationToken ct);
    std::string Refuse(std::string error) const;

    std::shared_ptr<GraphQLClient> _graphqlClient;
};

} // namespace ViviruZI::Platform
