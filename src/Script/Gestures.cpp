#include "Script/Gestures.h"

#include "Core/Text/Strings.h"
#include "Engine/Device/Screen.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Scene/Node.h"
#include "Script/Frames.h"
#include "Script/ScriptError.h"
#include "Toolkit/Controls/ScrollView.h"
#include "Toolkit/Panels/Document.h"

namespace ViviruZI::Script::Gestures {

using namespace Engine;

namespace {

/// How long a user waits for a button to be uncovered or a field to take the focus, before trying anyway.
constexpr Duration Grace = 3s;
constexpr Duration DragTime = 300ms;
constexpr int FewestDragSteps = 8;
/// What the flat look camera makes of a drag with the right button. A wrong guess only costs more steps.
constexpr float DegreesPerMousePixel = 0.2f;

SimulatedHeadset& Simulator()
{
    if (!SimulatedHeadset::Current())
        throw ScriptError("this needs a simulated headset");
    return *SimulatedHeadset::Current();
}

const Camera& MainCamera()
{
    if (!Camera::Main())
        throw ScriptError("there is no camera");
    return *Camera::Main();
}

/// Yaw to the right and pitch up.
Vec2 AnglesOf(Vec3 direction)
{
    const Vec3 angles = EulerAngles(LookRotation(direction));
    return {angles.y, -angles.x};
}

Task<> Touch(PointerPhase phase, Vec2 pixel)
{
    Input& input = Input::Current();
    if (!Headset::Current()) {
        input.Post(PointerEvent{phase, 0, pixel});
    } else {
        input.Post(MouseMoveEvent{pixel});
        if (phase == PointerPhase::Down)
            co_await Frames(3);
        if (phase != PointerPhase::Move)
            input.Post(MouseButtonEvent{MouseButton::Left, phase == PointerPhase::Down, pixel});
    }
    co_await Frames(phase == PointerPhase::Move ? 1 : 2);
}

/// Drags a flat device's view round with the right mouse button, which leaves no momentum. False when the view does
/// not get there: it has bounds, or it cannot be turned at all.
Task<bool> TurnFlatView(Vec2 angles)
{
    const auto remaining = [&] {
        const Vec2 difference = angles - AnglesOf(MainCamera().GetNode().Forward());
        return Vec2(WrapDegrees(difference.x), difference.y);
    };
    Input& input = Input::Current();
    Vec2 mouse = input.Mouse().Position;
    input.Post(MouseButtonEvent{MouseButton::Right, true, mouse});
    co_await Frames();
    Vec2 sense(-1, 1);
    for (int step = 0; step < 10 && glm::length(remaining()) > 0.1f; ++step) {
        const Vec2 before = remaining();
        mouse += before * sense / DegreesPerMousePixel;
        input.Post(MouseMoveEvent{mouse});
        co_await Frames();
        // Some cameras follow the mouse instead of dragging the picture along.
        if (glm::length(remaining()) > glm::length(before) + 1)
            sense = -sense;
    }
    input.Post(MouseButtonEvent{MouseButton::Right, false, mouse});
    co_await Frames();
    co_return glm::length(remaining()) < 2;
}

Task<bool> TurnFlatViewTo(Vec3 point)
{
    return TurnFlatView(AnglesOf(point - MainCamera().GetNode().Position()));
}

std::optional<Vec2> PixelOnScreen(Vec3 point)
{
    const Vec2 size = Screen::Current().Size();
    const auto pixel = MainCamera().WorldToScreen(point);
    return pixel && Rect{0, 0, size.x, size.y}.Contains(*pixel) ? pixel : std::nullopt;
}

/// A list that makes elements only for the rows in view has none for a target far down it. So each list that scrolls
/// is paged through from its start until the target turns up, and put back where it was when it does not.
Task<> ScrollUntilFound(Target target)
{
    std::vector<Toolkit::Ref<Toolkit::ScrollView>> views;
    for (const Toolkit::Document* document : Toolkit::Document::All())
        for (const auto& view : document->Root()->FindAll<Toolkit::ScrollView>("ScrollView"))
            if (view->MaxOffset() > 0 && Sighting::Of(view))
                views.push_back(view);

    for (const auto& view : views) {
        const float start = view->Offset();
        const Vec2 viewport = view->Viewport()->Layout().Size();
        const float page =
            std::max(0.8f * (view->Axis() == Toolkit::ScrollAxis::Vertical ? viewport.y : viewport.x), 1.0f);
        for (float offset = 0;; offset = std::min(offset + page, view->MaxOffset())) {
            view->SetOffset(offset);
            co_await Frames(2);
            if (target.Find())
                co_return;
            if (!view || offset >= view->MaxOffset())
                break;
        }
        if (view)
            view->SetOffset(start);
    }
}

Task<Sighting> BringIntoView(Target target)
{
    // Most targets are on their way; only one that stays away is looked for.
    constexpr Duration FirstLook = 1s;
    if (!co_await HoldsWithin(FirstLook, [&] { return target.Find().has_value(); }))
        co_await ScrollUntilFound(target);
    const Sighting sighting = co_await WaitUntilAtRest(target);
    if (!sighting.VisiblePart) {
        for (Toolkit::Ref<> ancestor = sighting.Element->Parent(); ancestor; ancestor = ancestor->Parent())
            if (const auto view = ancestor.As<Toolkit::ScrollView>())
                view->ScrollTo(sighting.Element);
    } else if (!Headset::Current() && sighting.IsInWorld() && !PixelOnScreen(sighting.Center())) {
        co_await TurnFlatViewTo(sighting.Center());
    } else {
        co_return sighting;
    }
    co_return co_await WaitUntilAtRest(target);
}

Task<> PullTriggerAt(Vec3 point)
{
    Simulator().AimAt(point);
    co_await Frames(3);
    Simulator().SetTrigger(true);
    co_await Frames(2);
    Simulator().SetTrigger(false);
    co_await Frames(2);
}

} // namespace

Task<> Tap(Vec2 pixel)
{
    co_await Touch(PointerPhase::Down, pixel);
    co_await Touch(PointerPhase::Up, pixel);
}

Task<> Drag(Vec2 from, Vec2 to)
{
    co_await Touch(PointerPhase::Down, from);
    const TimePoint start = Clock::Now();
    for (float step = 1, progress = 0; progress < 1; ++step) {
        const auto byTime = static_cast<float>(ToSeconds(Clock::Now() - start) / ToSeconds(DragTime));
        progress = Clamp01(std::min(byTime, step / FewestDragSteps));
        co_await Touch(PointerPhase::Move, glm::mix(from, to, progress));
    }
    co_await Touch(PointerPhase::Up, to);
}

Task<> Click(Target target)
{
    Sighting sighting = co_await BringIntoView(target);
    const TimePoint giveUp = Clock::Now() + Grace;
    while (!(sighting.Element->IsEnabled() && sighting.ReachablePoint()) && Clock::Now() < giveUp)
        sighting = co_await BringIntoView(target);

    const Vec3 point = sighting.ReachablePoint().value_or(sighting.Center());
    if (Headset::Current()) {
        if (!sighting.IsInWorld())
            throw ScriptError("{} is on a screen panel, which no controller can point at", target.Text());
        co_await PullTriggerAt(point);
    } else if (const auto pixel = sighting.IsInWorld() ? PixelOnScreen(point) : Vec2(point)) {
        co_await Tap(*pixel);
    } else {
        throw ScriptError("{} is out of view, and the view does not turn that far", target.Text());
    }
}

Task<> Type(std::string text)
{
    co_await HoldsWithin(Grace, [] { return Input::Current().IsEnteringText(); });
    for (const char32_t character : ToCodePoints(text)) {
        Input::Current().Post(TextEvent{ToUtf8({&character, 1})});
        co_await Frames();
    }
}

Task<> Look(float yaw, float pitch)
{
    if (Headset::Current())
        Simulator().Look(yaw, pitch);
    else if (!co_await TurnFlatView({yaw, pitch}))
        throw ScriptError("the view does not turn that way");
}

Task<> LookAt(Target target)
{
    const Sighting sighting = co_await BringIntoView(target);
    if (!sighting.IsInWorld())
        co_return;
    const Vec3 point = sighting.ReachablePoint().value_or(sighting.Center());
    if (Headset::Current())
        Simulator().LookAt(point);
    else
        co_await TurnFlatViewTo(point);
}

Task<> SwitchControllers(bool on)
{
    Simulator().SetControllersOn(on);
    return Frames();
}

Task<> PushThumbstick(Hand hand, Vec2 deflection)
{
    if (glm::any(glm::greaterThan(glm::abs(deflection), Vec2(1))))
        throw ScriptError("a thumbstick moves from -1 to 1 along each axis");
    Simulator().SetThumbstick(hand, deflection);
    return Frames();
}

Task<> HoldButton(Hand hand, SimulatedHeadset::Button button, bool held)
{
    Simulator().SetButton(hand, button, held);
    return Frames();
}

} // namespace ViviruZI::Script::Gestures
