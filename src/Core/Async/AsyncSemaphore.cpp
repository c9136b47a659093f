#include "Core/Async/AsyncSemaphore.h"

#include <deque>

namespace ViviruZI::inline Core {

struct AsyncSemaphore::Places {
    int Free;
    std::deque<TaskCompletionSource<>> Line;

    /// Hands the place straight to the next in line who still wants it, so that nobody can jump the queue.
    void Release()
    {
        while (!Line.empty()) {
            const auto next = Line.front();
            Line.pop_front();
            if (next.TrySetResult())
                return;
        }
        ++Free;
    }
};

AsyncSemaphore::AsyncSemaphore(int places) : _places(std::make_shared<Places>(Places{places})) {}

Task<AsyncSemaphore::Permit> AsyncSemaphore::AcquireAsync(CancellationToken token)
{
    return WaitInLine(_places, std::move(token));
}

AsyncSemaphore::Permit AsyncSemaphore::TryAcquire()
{
    if (_places->Free == 0)
        return {};
    --_places->Free;
    return Issue(_places);
}

int AsyncSemaphore::FreePlaces() const
{
    return _places->Free;
}

AsyncSemaphore::Permit AsyncSemaphore::Issue(std::shared_ptr<Places> places)
{
    return Permit([places] { places->Release(); });
}

Task<AsyncSemaphore::Permit> AsyncSemaphore::WaitInLine(std::shared_ptr<Places> places, CancellationToken token)
{
    token.ThrowIfCancellationRequested();
    if (places->Free > 0) {
        --places->Free;
        co_return Issue(places);
    }
    const auto turn = places->Line.emplace_back();
    const auto cancellation = token.Register([turn] { turn.TrySetCanceled(); });
    co_await turn.GetTask();
    auto permit = Issue(places);
    token.ThrowIfCancellationRequested();
    co_return permit;
}

} // namespace ViviruZI::inline Core
