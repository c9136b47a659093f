// How the author moves around the scene graph: drags, the wheel, the zoom and centring buttons, and taps on cards.

#include "Core/Time/Clock.h"
#include "Player/Controllers/PlayerController.h"
#include "Player/TestMode/SceneGraphOverlay.h"
#include "XR/Cursor/VRCursorManager.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Player::TestMode {

using namespace Toolkit;
using namespace std::chrono_literals;

namespace {

// The pan, the zoom and the polling of the VR cursor all tick at this step.
constexpr auto AnimationStep = 16ms;
constexpr Duration PanTime = 350ms;
constexpr Duration ZoomTime = 250ms;

/// How far into an animation of that length it is, beyond 1 once it is over.
float ProgressSince(TimePoint start, Duration length)
{
    // A ratio of two durations, so it has no unit: 175 ms into a pan of 350 ms gives 0.5.
    return std::chrono::duration<float>(Clock::Now() - start) / length;
}

float EaseOutCubic(float t)
{
    // The clamp makes a late tick land exactly on the target instead of past it. The start is
    // quick and the end slow: t = 0.5 already gives 0.875.
    return 1 - std::pow(1 - std::clamp(t, 0.0f, 1.0f), 3.0f);
}

} // namespace

void SceneGraphOverlay::ApplyTransform()
{
    if (!_canvas)
        return;
    // A canvas point p shows at _pan + p * _zoom on the panel. TryTapNode inverts this same
    // formula, so the two must change together.
    _canvas->Style().SetTranslate(_pan.x, _pan.y).SetScale(_zoom);
}

void SceneGraphOverlay::CenterOnStart()
{
    // The panel has no size to centre in before its first layout, so the centring waits for this
    // event. It runs again at each later change of geometry, with the scene that is current by
    // then.
    _root->On<GeometryChangedEvent>([this](const GeometryChangedEvent& event) {
        CenterOnScene(_currentSceneId, event.New.Width, event.New.Height, false);
    });
    // This pan stays when there is no current scene or it has no card, since CenterOnScene then
    // returns without a change.
    _pan = {40, 40};
    ApplyTransform();
}

void SceneGraphOverlay::CenterOnScene(const std::optional<std::string>& sceneId, float viewWidth, float viewHeight,
                                      bool animate)
{
    if (!sceneId || sceneId->empty())
        return;
    const auto found = _placement.Positions.find(*sceneId);
    if (found == _placement.Positions.end())
        return;
    const auto* node = _nodes.Find(*sceneId);
    const Vec2 half{_detailedView ? SceneGraphLayout::DetailedNodeWidth / 2 : SceneGraphLayout::CompactNodeWidth / 2,
                    node ? node->Height / 2 : 30};
    // Solves _pan + centre * _zoom = middle of the view. In a view of 900 x 500 at zoom 1, a card
    // centred at (200, 110) gives a pan of (250, 140).
    const Vec2 target = Vec2(viewWidth / 2, viewHeight / 2) - (found->second + half) * _zoom;
    if (animate)
        return AnimatePan(target);
    _pan = target;
    ApplyTransform();
}

void SceneGraphOverlay::AnimatePan(Vec2 target)
{
    if (!_inputCatcher)
        return;
    // A new pan takes over from one under way, as the keys go from card to card.
    _panning.Cancel();
    _panning = _inputCatcher->Every(AnimationStep, [this, start = _pan, target, began = Clock::Now()] {
        const float t = ProgressSince(began, PanTime);
        _pan = start + (target - start) * EaseOutCubic(t);
        ApplyTransform();
        return t < 1;
    });
}

void SceneGraphOverlay::AnimateZoom(float target)
{
    if (!_inputCatcher)
        return;
    // Clamped before the animation starts, so callers may pass any factor: 2.5 * 1.4 = 3.5 becomes
    // 3.
    target = std::clamp(target, MinZoom, MaxZoom);
    const Vec2 middle{_root->Width() / 2, _root->Height() / 2};
    _inputCatcher->Every(AnimationStep, [this, from = _zoom, target, startPan = _pan, middle, began = Clock::Now()] {
        const float t = ProgressSince(began, ZoomTime);
        _zoom = from + (target - from) * EaseOutCubic(t);
        // Keeps the canvas point under the middle in place. With middle 450, start pan 50 and a
        // zoom from 1 to 0.7, the pan becomes 450 - 400 * 0.7 = 170.
        _pan = middle - (middle - startPan) * (_zoom / from);
        ApplyTransform();
        return t < 1;
    });
}

bool SceneGraphOverlay::TryTapNode(Vec2 point)
{
    const Vec2 onCanvas = (point - _pan) / _zoom;
    const auto* node = SceneGraphLayout::CardAt(_nodes, _placement, onCanvas);
    if (!node)
        return false;
    JumpToScene(node->Id);
    return true;
}

void SceneGraphOverlay::JumpToScene(std::string sceneId)
{
    // Listeners hear of the jump before the player moves. OnClosed comes last because the owner
    // may dispose of the overlay in answer.
    OnJumpedToScene.Raise();
    _playerController.GoToScene(sceneId);
    OnClosed.Raise();
}

void SceneGraphOverlay::ListenToPointer()
{
    _inputCatcher->On<PointerDownEvent>([this](const PointerDownEvent& event) { OnPointerDown(event); });
    _inputCatcher->On<PointerMoveEvent>([this](const PointerMoveEvent& event) { OnPointerMove(event); });
    _inputCatcher->On<PointerUpEvent>([this](const PointerUpEvent& event) { OnPointerUp(event); });
    _inputCatcher->On<PointerCancelEvent>([this](const PointerCancelEvent& event) {
        if (event.PointerId != _pointerId)
            return;
        _vrPanPolling.Cancel();
        _dragging = false;
        _pointerId = NoPointer;
    });
    _inputCatcher->On<PointerWheelEvent>([this](PointerWheelEvent& event) { OnWheel(event); });
}

std::optional<Vec2> SceneGraphOverlay::CursorOnDocument() const
{
    return _document ? XR::VRCursorManager::TryGetCursorPos(_document->Root()) : std::nullopt;
}

void SceneGraphOverlay::OnPointerDown(const PointerDownEvent& event)
{
    // The first pointer down owns the gesture; others are ignored until it is released or
    // cancelled.
    if (_pointerId != NoPointer && _pointerId != event.PointerId)
        return;
    _dragging = false;
    _panStart = _pan;
    _pointerId = event.PointerId;
    _inputCatcher->CapturePointer(event.PointerId);
    if (_isVR) {
        _vrDragStartLocal = CursorOnDocument().value_or(Vec2(0, 0));
        _vrPanPolling.Cancel();
        // On a headset the drag follows the polled cursor, and OnPointerMove returns early.
        _vrPanPolling = _inputCatcher->Every(AnimationStep, [this] { VRPanTick(); });
    } else {
        _dragStart = event.Position;
    }
}

void SceneGraphOverlay::OnPointerMove(const PointerMoveEvent& event)
{
    if (_isVR || event.PointerId != _pointerId || _pointerId == NoPointer)
        return;
    FollowDrag(event.Position - _dragStart);
}

void SceneGraphOverlay::VRPanTick()
{
    if (_pointerId == NoPointer)
        return;
    if (const auto cursor = CursorOnDocument())
        FollowDrag(*cursor - _vrDragStartLocal);
}

void SceneGraphOverlay::FollowDrag(Vec2 travel)
{
    // Compares squares: a travel of (5, 6) gives 61, within 64, and is still a tap, while (6, 6)
    // gives 72 and starts a drag. Once started, a drag goes on even back inside the slop.
    if (!_dragging && glm::dot(travel, travel) <= TapSlop * TapSlop)
        return;
    _dragging = true;
    _pan = _panStart + travel;
    ApplyTransform();
}

void SceneGraphOverlay::OnPointerUp(const UiPointerEvent& event)
{
    if (event.PointerId != _pointerId || _pointerId == NoPointer)
        return;
    _vrPanPolling.Cancel();
    _inputCatcher->ReleasePointer(event.PointerId);
    // Read before the reset below. The gesture is cleared before the tap is tried, since a tap may
    // close the overlay.
    const bool tapped = !_dragging;
    _dragging = false;
    _pointerId = NoPointer;
    if (!tapped)
        return;
    const Vec2 onDocument = _isVR ? CursorOnDocument().value_or(event.Position) : event.Position;
    TryTapNode(_root->PanelToLocal(onDocument));
}

void SceneGraphOverlay::OnWheel(PointerWheelEvent& event)
{
    const float dy = event.Delta.y;
    if (event.Modifiers.Shift)
        _pan.x -= 2 * dy;
    else if (event.Modifiers.Control)
        _pan.y -= 2 * dy;
    else
        _zoom = std::clamp(_zoom - 0.05f * dy, MinZoom, MaxZoom);
    ApplyTransform();
    event.StopPropagation();
}

} // namespace ViviruZI::Player::TestMode
