#pragma once

#include "Engine/Scene/Node.h"

namespace ViviruZI::Application {

/// Keeps its node a fixed distance in front of a panel, on the viewer's side, and parallel to it.
class FollowTargetTransform : public Engine::Component {
public:
    FollowTargetTransform(Engine::Node& target, float forwardOffset) : _target(target), _forwardOffset(forwardOffset) {}

private:
    void Awake() override { LateUpdate(); }

    void LateUpdate() override
    {
        if (_target)
            GetNode().SetLocalPose({_target->Position() - _target->Forward() * _forwardOffset, _target->Rotation()});
    }

    Engine::Handle<Engine::Node> _target;
    float _forwardOffset;
};

} // namespace ViviruZI::Application
