#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Json/JsonValue.h"
#include "Data/Result.h"

#include <string>

namespace ViviruZI::Platform {

/// What a device tells the classroom dashboard. No operation throws: a cancelled one completes with a failure.
class ICohortService {
public:
    virtual ~ICohortService() = default;

    /// Gives the token with which the streaming kit opens a session.
    virtual Task<Result<std::string>> CreateCohortTokenAsync(CancellationToken ct = {}) = 0;
    virtual Task<Result<>> ConnectCohortAsync(std::string streamKitSessionId, CancellationToken ct = {}) = 0;
    virtual Task<Result<>> UpdateDeviceStateAsync(JsonValue deviceState, CancellationToken ct = {}) = 0;
    virtual Task<Result<>> UpdateAttemptStateAsync(JsonValue attemptState, CancellationToken ct = {}) = 0;
    /// An empty id is sent as null.
    virtual Task<Result<>> UpdateStreamStateAsync(bool streaming, std::string streamingId,
                                                  CancellationToken ct = {}) = 0;
};

} // namespace ViviruZI::Platform
