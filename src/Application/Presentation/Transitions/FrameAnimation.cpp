/*
 * Provides frame-driven waiting: one coroutine turns elapsed unscaled time into progress for a
 * callback, the other lets a number of frames pass.
 */
#include "Application/Presentation/Transitions/FrameAnimation.h"

#include "Core/Async/Waits.h"
#include "Engine/Runtime/Time.h"

#include <algorithm>

namespace ViviruZI::Application {

Task<> AnimateAsync(float seconds, float longestStep, std::function<void(float)> apply, CancellationToken token)
{
    token.ThrowIfCancellationRequested();
    for (float elapsed = 0; elapsed < seconds;) {
        elapsed += std::min(Engine::Time::UnscaledDeltaTime(), longestStep);
        apply(std::min(elapsed / seconds, 1.0f));
        co_await NextFrame(token);
    }
    // With `seconds` at 0 the loop is skipped, and this is the only call.
    apply(1);
}

Task<> WaitFramesAsync(int count, CancellationToken token)
{
    for (int frame = 0; frame < count; ++frame)
        co_await NextFrame(token);
}

} // namespace ViviruZI::Application
