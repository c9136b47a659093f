#pragma once

namespace ViviruZI::Engine {
class Node;
}

namespace ViviruZI::Player {

/// Keeps a panel a little below the line of sight, trailing the head so that it does not feel glued to the face.
class HeadFollower {
public:
    static constexpr float Distance = 1.2f;
    /// Half of the way is made up in this many seconds.
    static constexpr float FollowHalfLife = 0.12f;

    explicit HeadFollower(float pitchDownDeg) : _pitchDownDeg(pitchDownDeg) {}

    /// Jumps the first time and when no time has passed. Does nothing without a panel or a main camera.
    void Move(Engine::Node* panel, float deltaTime);

private:
    float _pitchDownDeg;
    bool _hasInitialPose = false;
};

} // namespace ViviruZI::Player
