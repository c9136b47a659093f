/*
 * Repeats a step on an element's scheduler, taking the progress from the clock instead of counting
 * ticks, so late ticks do not lengthen the animation.
 */
#include "UI/Utils/Tween.h"

#include <algorithm>

namespace ViviruZI::UI {

ScheduledItem TweenEaseOut(const Ref<>& element, Duration duration, std::function<void(float)> step)
{
    return element->Every(16ms, [end = Clock::Now() + duration, duration, step = std::move(step)] {
        const Duration remaining = std::min(end - Clock::Now(), duration);
        // A zero duration ends here too, without being divided by.
        const float left =
            remaining > Duration::zero() ? static_cast<float>(ToSeconds(remaining) / ToSeconds(duration)) : 0;
        // At half time this gives 0.75.
        step(1 - left * left);
        return left > 0;
    });
}

} // namespace ViviruZI::UI
