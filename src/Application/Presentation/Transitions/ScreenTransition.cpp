#include "Application/Presentation/Transitions/ScreenTransition.h"

#include "Core/Async/Combinators.h"
#include "Core/Async/Waits.h"
#include "Engine/Device/Screen.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Application::ScreenTransition {
namespace {

using namespace Toolkit;

bool HasSize(const Ref<>& element)
{
    return element->Width() > 0 && element->Height() > 0;
}

/// Until the element has a size and a resolved style, whose values can then transition. Its panel brings both up to
/// date at once, unless it is laying out already; then a frame does, and the size is waited for half a second at most.
Task<> SettleAsync(Ref<> element)
{
    Panel* panel = element->GetPanel();
    const long settled = panel ? panel->SettledCount() : 0;
    if (panel)
        panel->UpdateLayout();
    if (HasSize(element) && panel && panel->SettledCount() > settled)
        co_return;
    if (!HasSize(element)) {
        const TaskCompletionSource<> laidOut;
        const auto listening = element->Listen<GeometryChangedEvent>([laidOut] { laidOut.TrySetResult(); });
        co_await CompletesWithin(laidOut.GetTask(), 500ms);
    }
    // A value only transitions from one that a frame has seen.
    co_await NextFrame();
}

/// Where the new panel comes from.
Vec2 EntryOffset(const Ref<>& container, TransitionType type)
{
    const auto& screen = Engine::Screen::Current();
    const float width = container->Width() > 0 ? container->Width() : static_cast<float>(screen.Width());
    const float height = container->Height() > 0 ? container->Height() : static_cast<float>(screen.Height());
    switch (type) {
    case TransitionType::SlideLeft: return {width, 0};
    case TransitionType::SlideRight: return {-width, 0};
    case TransitionType::SlideUp: return {0, height};
    default: return {0, 0};
    }
}

InlineStyle& Animated(const Ref<>& panel, std::chrono::milliseconds duration)
{
    return panel->Style().SetTransitions(
        {{Property::Opacity, duration, Easing::EaseInOut}, {Property::Translate, duration, Easing::EaseInOut}});
}

void ClearTransition(const Ref<>& panel)
{
    if (panel)
        panel->Style().Clear(Property::Transition).Clear(Property::Opacity).Clear(Property::Translate);
}

} // namespace

Task<> TransitionAsync(Ref<> container, Ref<> oldPanel, Ref<> newPanel, TransitionType type,
                       std::chrono::milliseconds duration)
{
    if (type == TransitionType::None || !newPanel)
        co_return;
    const bool fades = type == TransitionType::Fade;
    const auto entry = EntryOffset(container, type);
    MakeAbsoluteOverlay(oldPanel);
    newPanel->Style().SetOpacity(fades ? 0 : 1).SetTranslate(entry.x, entry.y);

    // A value only transitions from one that a frame has seen.
    co_await SettleAsync(newPanel);
    if (newPanel)
        Animated(newPanel, duration).SetOpacity(1).SetTranslate(0, 0);
    if (oldPanel)
        Animated(oldPanel, duration).SetOpacity(fades ? 0 : 1).SetTranslate(-entry.x, 0);

    co_await Delay(duration);
    ClearTransition(newPanel);
    ClearTransition(oldPanel);
}

void MakeAbsoluteOverlay(const Ref<>& element)
{
    if (element)
        element->Style().SetPosition(Positioning::Absolute).SetInset(0);
}

} // namespace ViviruZI::Application::ScreenTransition
