/*
 * Waits for all tasks before looking at any outcome, so one failure cannot end the wait early.
 */
#include "Core/Async/Combinators.h"

namespace ViviruZI::inline Core {

Task<> WhenAll(std::vector<Task<>> tasks)
{
    for (const auto& task : tasks)
        co_await WhenSettled(task);
    for (const auto& task : tasks)
        task.Get();
}

} // namespace ViviruZI::inline Core
