/*
 * Builds a controller from rounded shapes and moves its parts to match the input state. Replace
 * hides the old visual and adds the component to a new node; Awake builds the body with its moving
 * parts, and Show poses them. Shapes and motions are written for the left hand, and a negative X
 * scale on the node turns them into the right one. Show uses the handles that Awake fills, so it
 * must not run before Awake.
 */
#include "XR/Models/ControllerModel.h"

#include "Engine/Math/Scalars.h"
#include "XR/Models/ModelBuilder.h"

#include <fmt/format.h>

namespace ViviruZI::XR {

using namespace Engine;

namespace {

constexpr Color ControlColor{0.36f, 0.38f, 0.43f};
constexpr float Travel = 0.003f;
constexpr float TiltDegrees = 22;

/// A part moves on a node of its own, below one that holds its place at rest.
Node& AddPart(Node& model, std::string name, Vec3 place, const ModelBuilder& shape)
{
    // Because the seat already holds the offset, Show can set the moving node's local pose
    // outright, with zero meaning at rest.
    Node& seat = model.CreateChild(std::move(name));
    seat.SetLocalPosition(place);
    return shape.AddTo(seat.CreateChild("Moving")).GetNode();
}

void AddRing(ModelBuilder& body, Color color)
{
    constexpr int Segments = 20;
    const auto at = [](int step) {
        // Each step turns 18 degrees around a circle of radius 0.036, tilted by 25 degrees; step
        // 20 reaches 360 and meets step 0, which closes the ring.
        return Vec3(0, 0.018f, -0.012f) +
               Euler(25, 0) * Euler(0, 0, 360.0f * static_cast<float>(step) / Segments) * Vec3(0.036f, 0, 0);
    };
    for (int step = 0; step < Segments; ++step)
        body.Capsule(at(step), at(step + 1), 0.007f, color);
}

} // namespace

ControllerModel& ControllerModel::Replace(Node& visual, const ControllerLook& look, ControllerHand hand)
{
    // This comes before the new child is created, which would otherwise be switched off too.
    for (Node* earlier : visual.Children())
        earlier->SetActive(false);
    Node& node = visual.CreateChild(look.Name);
    // The shapes are those of a left controller.
    node.SetLocalScale({hand == ControllerHand::Left ? 1 : -1, 1, 1});
    return node.Add<ControllerModel>(look);
}

void ControllerModel::Show(const ControllerState& state)
{
    // Mirroring in X reverses a turn about Z but not one about X, so only the sideways tilt needs
    // the sign. A stick pushed fully right gives -22 degrees on the left hand and +22 on the
    // right, which the mirrored node shows as -22.
    const float mirror = GetNode().LocalScale().x < 0 ? -1 : 1;
    _trigger->SetLocalRotation(Euler(state.TriggerValue * TiltDegrees, 0));
    _grip->SetLocalPosition({-state.GripValue * Travel, 0, 0});
    _thumbstick->SetLocalRotation(
        Euler(state.Thumbstick.y * TiltDegrees, 0, -state.Thumbstick.x * TiltDegrees * mirror));
    // The order must match that of the places in Awake: primary, secondary, menu.
    const std::array pressed{state.PrimaryButton, state.SecondaryButton, state.MenuButton};
    for (std::size_t index = 0; index < _buttons.size(); ++index)
        _buttons[index]->SetLocalPosition({0, pressed[index] ? -Travel / 2 : 0, 0});
}

void ControllerModel::Awake()
{
    ModelBuilder body;
    body.Capsule({0, -0.018f, -0.045f}, {0, -0.055f, -0.105f}, 0.031f, _look.Body);
    body.Ellipsoid({0, -0.006f, -0.032f}, {0.056f, 0.026f, 0.066f}, _look.Body);
    body.Ellipsoid({0, 0.002f, -0.032f}, {0.05f, 0.014f, 0.058f}, _look.Face);
    if (_look.HasRing)
        AddRing(body, _look.Body);
    Node& node = body.AddTo(GetNode()).GetNode();

    _trigger = AddPart(node, "Trigger", {0, -0.014f, -0.014f},
                       ModelBuilder().Capsule({0, 0, 0}, {0, -0.014f, 0}, 0.013f, ControlColor));
    _grip = AddPart(node, "Grip", {0.014f, -0.03f, -0.062f},
                    ModelBuilder().Ellipsoid({}, {0.01f, 0.014f, 0.024f}, ControlColor));
    _thumbstick = AddPart(node, "Thumbstick", {-0.009f, 0.006f, -0.024f},
                          ModelBuilder()
                              .Capsule({}, {0, 0.008f, 0}, 0.005f, ControlColor)
                              .Ellipsoid({0, 0.01f, 0}, {0.015f, 0.005f, 0.015f}, ControlColor));
    const std::array<Vec3, 3> places{
        {{0.005f, 0.008f, -0.042f}, {0.012f, 0.008f, -0.028f}, {-0.011f, 0.007f, -0.045f}}};
    for (std::size_t index = 0; index < places.size(); ++index)
        _buttons[index] = AddPart(node, fmt::format("Button {}", index + 1), places[index],
                                  ModelBuilder().Ellipsoid({}, {0.009f, 0.005f, 0.009f}, ControlColor));
}

} // namespace ViviruZI::XR
