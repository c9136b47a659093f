/*
 * Draws the gaze cursor on a small world panel that is a child of the camera, so it stays on the
 * view axis and only its depth changes. Update takes the distance and the dwell, moves and scales
 * the panel, then sets the dot's colour and size and the ring's two values. DrawRing reads those
 * values when the ring is painted.
 */
#include "XR/Gaze/GazeCursor.h"

#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Toolkit/Paint/Painter.h"
#include "Toolkit/Panels/Document.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Gaze/GazeDwell.h"

namespace ViviruZI::XR {

using namespace Toolkit;
using Engine::Clamp01;

namespace {

constexpr float DotRadius = 6;
constexpr float DotBorderWidth = 1.5f;
constexpr float RingRadius = 14;
constexpr float RingThickness = 7;
// Half the side of the ring's element, 21 px. The stroke with its outline reaches 14 + 3.5 + 1.5 =
// 19, so it fits inside.
constexpr float RingExtent = RingRadius + RingThickness;
constexpr float HoverPunchDuration = 0.18f;
constexpr float HoverPunchScale = 1.35f;
constexpr float ClickDotPunchScale = 1.5f;
constexpr float ColorLerpSpeed = 12;
constexpr float ActiveAlpha = 0.85f;
constexpr Color DotIdleFill = VRCursor::NormalColor;
constexpr Color DotIdleBorder = VRCursor::BorderColor;

// The distance at which the panel has scale 1. There its 160 px at 1600 per unit are 0.1 wide, and
// it grows in proportion farther out.
constexpr float CursorRefDistance = 0.6f;
constexpr float CursorDefaultDistance = 2;
constexpr float CursorNearestDistance = 0.2f;
constexpr float CursorLift = 0.05f;
constexpr float CursorDepthLerpSpeed = 12;
constexpr float CursorPanelSizePx = 160;
constexpr float CursorPixelsPerUnit = 1600;
constexpr int CursorSortingOrder = 32000;

// The parent has no size and sits at the panel's centre, so an offset of minus the radius puts the
// element's middle there.
Ref<> AddCentred(const Ref<>& parent, std::string_view name, float radius)
{
    auto element = parent->Add().WithName(name).Unpickable();
    element->Style()
        .SetPosition(Positioning::Absolute)
        .SetSize(2 * radius, 2 * radius)
        .SetLeft(-radius)
        .SetTop(-radius);
    return element;
}

/// Swells from 1 to `peak` and back as `phase` runs from 0 to 1.
float Punch(float peak, float phase)
{
    return phase < 1 ? 1 + (peak - 1) * std::sin(phase * Engine::Pi) : 1;
}

} // namespace

GazeCursor::GazeCursor(Engine::Node& camera) : _node(camera.CreateChild("VR Gaze Cursor (camera-locked)"))
{
    _node->SetLocalPosition({0, 0, CursorDefaultDistance});
    auto& document =
        _node->Add<Document>(PanelSettings::World(CursorPixelsPerUnit, Vec2(CursorPanelSizePx)), CursorSortingOrder);
    // The panel floats in front of what is looked at and must not take input meant for that.
    document.SetReceivesInput(false);

    _container = document.Root()->Add().WithName("vr-gaze-cursor").Unpickable();
    _container->Style().Parse("position: absolute; left: 50%; top: 50%; width: 0; height: 0; display: none");
    _dot = AddCentred(_container, "gaze-dot", DotRadius).WithStyle("border-radius: 50%");
    _dot->Style().SetBackgroundColor(DotIdleFill).SetBorderWidth(DotBorderWidth).SetBorderColor(DotIdleBorder);
    _ring = AddCentred(_container, "gaze-ring", RingExtent);
    _ring->AddDrawing([this](Painter& painter) { DrawRing(painter); });
}

GazeCursor::~GazeCursor()
{
    // The node belongs to the camera's, so it may already have gone with it.
    if (_node)
        _node->Destroy();
}

void GazeCursor::SetShown(bool shown)
{
    if (!_node)
        return;
    _container->SetDisplayed(shown);
    if (!shown)
        SetRing(0, 0);
}

void GazeCursor::Update(float depth, const GazeDwell& dwell)
{
    if (!_node)
        return;
    MoveInDepth(depth);

    const bool isIdle = dwell.State() == CursorState::Idle;
    const Color target = isIdle ? DotIdleFill : VRCursor::PressColor().WithAlpha(ActiveAlpha);
    // The step depends on the frame time: at 72 frames a second the colour covers a sixth of the
    // remaining way in each frame.
    _dotColor = Engine::Lerp(_dotColor, target, Engine::Time::UnscaledDeltaTime() * ColorLerpSpeed);

    float dotScale = 1;
    if (dwell.State() == CursorState::Clicking) {
        // The dwell's progress is back at 0 once it clicks, so a full ring is passed here by hand.
        // SetRing also has to come before the next line, which reads the collapse it stores.
        SetRing(1, Clamp01(dwell.SecondsInState() / GazeDwell::ClickAnimDuration));
        dotScale = Punch(ClickDotPunchScale, _collapse);
    } else {
        SetRing(dwell.Progress(), 0);
        // After the click the state returns to hovering if the gaze has stayed, so the dot swells
        // once more while the ring remains empty.
        dotScale = isIdle ? 1 : Punch(HoverPunchScale, dwell.SecondsInState() / HoverPunchDuration);
    }
    _dot->Style().SetBackgroundColor(_dotColor).SetScale(dotScale);
}

void GazeCursor::MoveInDepth(float depth)
{
    // Something 2 away puts the target at 1.95; something 0.1 away is held at 0.2, so that the
    // cursor does not end up at the eyes.
    const float target = std::max(depth - CursorLift, CursorNearestDistance);
    const float z =
        Engine::Lerp(_node->LocalPosition().z, target, Engine::Time::UnscaledDeltaTime() * CursorDepthLerpSpeed);
    _node->SetLocalPosition({0, 0, z});
    // Scaling with the distance keeps the apparent size: at 1.95 the scale is 3.25.
    _node->SetLocalScale(z / CursorRefDistance);
}

void GazeCursor::SetRing(float progress, float collapse)
{
    if (!Engine::Approximately(progress, _ringProgress) || !Engine::Approximately(collapse, _collapse))
        _ring->Repaint();
    _ringProgress = progress;
    _collapse = collapse;
}

void GazeCursor::DrawRing(Painter& painter) const
{
    if (_ringProgress <= 0.001f)
        return;
    const float left = 1 - _collapse;
    // The arc starts at the top, at -90 degrees; a progress of 0.25 ends it at 0. Halfway through
    // the collapse the radius is 10 and the opacity is halved.
    painter.BeginPath().Arc(Vec2(RingExtent), Engine::Lerp(RingRadius, DotRadius, _collapse), -90,
                            _ringProgress * 360 - 90);
    // The wider outline goes first, so that the coloured stroke on top leaves a border of 1.5 px
    // on both sides.
    painter.Stroke(
        {DotIdleBorder.WithAlpha(DotIdleBorder.A * left), RingThickness + 2 * DotBorderWidth, LineCap::Round});
    painter.Stroke({VRCursor::PressColor().WithAlpha(ActiveAlpha * left), RingThickness, LineCap::Round});
}

} // namespace ViviruZI::XR
