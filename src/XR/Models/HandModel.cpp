/*
 * Redraws a bare hand on each update as capsules between tracked joints. Awake creates an empty
 * mesh and a pinch marker. Update rebuilds the capsules and writes them into that same mesh, so
 * the node and its renderer are made only once.
 */
#include "XR/Models/HandModel.h"

#include "XR/Models/ModelBuilder.h"

namespace ViviruZI::XR {

using namespace Engine;

namespace {

constexpr Color Skin{0.78f, 0.82f, 0.9f};
constexpr std::size_t Wrist = 1;
/// The first joint of each finger, and the end of the last.
constexpr std::array<std::size_t, 6> FingerStarts{2, 6, 11, 16, 21, HandState::JointCount};

} // namespace

void HandModel::Awake()
{
    _mesh = ModelBuilder().AddTo(GetNode().CreateChild("Hand Visual")).GetMesh();
    _pinchMarker = GetNode().CreateChild(PinchMarkerName);
    ModelBuilder().Ellipsoid({}, Vec3(0.01f), Colors::White).AddTo(*_pinchMarker);
}

void HandModel::Update()
{
    const HandState& hand = BareHandOf(_hand);
    // Points are brought into the aim's frame because the node itself follows the aim; without
    // this the pose would be applied twice.
    const auto local = [&](Vec3 point) { return Inverse(hand.Aim.Rotation) * (point - hand.Aim.Position); };

    ModelBuilder bones;
    for (std::size_t finger = 0; finger + 1 < FingerStarts.size(); ++finger) {
        const auto first = FingerStarts[finger];
        // The first finger covers joints 2 to 5 and draws wrist to 2, 2 to 3, 3 to 4 and 4 to 5,
        // the first two thicker.
        for (auto joint = first; joint < FingerStarts[finger + 1]; ++joint)
            bones.Capsule(local(hand.Joints[joint == first ? Wrist : joint - 1]), local(hand.Joints[joint]),
                          joint <= first + 1 ? 0.024f : 0.016f, Skin);
    }
    bones.WriteTo(*_mesh);
    if (_pinchMarker)
        _pinchMarker->SetLocalPosition(local(hand.PinchPoint));
}

} // namespace ViviruZI::XR
