#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Data/Result.h"
#include "Data/Roleplay/RoleplayAttempt.h"
#include "Data/Roleplay/RoleplayResult.h"

#include <string>

namespace ViviruZI::Platform {

/// The platform's side of an AI role-play. A cancelled operation ends as cancelled.
class IRoleplayService {
public:
    virtual ~IRoleplayService() = default;

    virtual Task<Result<RoleplayAvailability>> GetAvailabilityAsync(std::string scenarioId,
                                                                    CancellationToken ct = {}) = 0;
    /// A blank locale leaves the choice to the platform.
    virtual Task<Result<RoleplayStart>> StartAttemptAsync(std::string scenarioId, std::string locale,
                                                          CancellationToken ct = {}) = 0;
    /// Part of the service's interface; the room's endings go through the attempt queue, which keeps them for retry.
    virtual Task<Result<>> EndAttemptAsync(std::string attemptId, RoleplayEndReason reason,
                                           CancellationToken ct = {}) = 0;
    /// A verdict that is still pending is a success: the caller asks again.
    virtual Task<Result<RoleplayResult>> GetResultAsync(std::string attemptId, CancellationToken ct = {}) = 0;
};

} // namespace ViviruZI::Platform
