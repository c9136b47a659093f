#pragma once

#include "Toolkit/Events/Events.h"

namespace ViviruZI::Toolkit {

/// The ray in panel coordinates that looks straight at a position.
inline Ray AimAt(Vec2 position)
{
    constexpr float InFrontOfEverything = 16384;
    return {{position, InFrontOfEverything}, {0, 0, -1}};
}

/// What a pointer did, as a panel hears of it.
struct PointerInput {
    /// `Exit` is the pointer leaving the panel, which cancels any press.
    enum class Actions { Move, Press, Release, Exit };

    Actions Action = Actions::Move;
    /// In panel coordinates.
    Ray Aim;
    int PointerId = 0;
    PointerKind Kind = PointerKind::Touch;
};

struct PointerCapture {
    int PointerId = NoPointer;
    Ref<> Captor;
};

/// Where a ray meets an element.
struct PickHit {
    Ref<> Target;
    /// In the target's coordinates.
    Vec2 Local{0};
    /// Along the ray, in lengths of its direction: metres for a unit ray in the world.
    float Distance = 0;
};

} // namespace ViviruZI::Toolkit
