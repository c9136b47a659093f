#pragma once

#include "Core/Async/Task.h"

#include <memory>

namespace ViviruZI::inline Core {

/// Lets a limited number of coroutines into a section, in the order in which they asked:
/// `const auto permit = co_await _lock.AcquireAsync(token);`
class AsyncSemaphore {
public:
    /// Gives its place back when it ends or is reset. It may outlive the semaphore.
    using Permit = Subscription;

    explicit AsyncSemaphore(int places = 1);

    Task<Permit> AcquireAsync(CancellationToken token = {});
    /// An empty permit when no place is free.
    Permit TryAcquire();

    int FreePlaces() const;

private:
    struct Places;
    static Permit Issue(std::shared_ptr<Places> places);
    static Task<Permit> WaitInLine(std::shared_ptr<Places> places, CancellationToken token);

    std::shared_ptr<Places> _places;
};

} // namespace ViviruZI::inline Core
