#include "Player/Overlays/Captions/HeadFollower.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Node.h"

#include <cmath>
#include <utility>

namespace ViviruZI::Player {

using namespace Engine;

void HeadFollower::Move(Node* panel, float deltaTime)
{
    const Camera* camera = Camera::Main();
    if (!panel || !camera)
        return;

    const Node& head = camera->GetNode();
    const Quat rotation = head.Rotation() * Euler(_pitchDownDeg, 0);
    const Vec3 position = head.Position() + rotation * Axis::Forward * Distance;

    const bool glides = std::exchange(_hasInitialPose, true) && deltaTime > 0;
    const float share = glides ? 1 - std::exp2(-deltaTime / FollowHalfLife) : 1;
    panel->SetPosition(panel->Position() + (position - panel->Position()) * share);
    panel->SetRotation(Slerp(panel->Rotation(), rotation, share));
}

} // namespace ViviruZI::Player
