/*
 * Shows the carousel as a panel in the world, tied to the sphere's node. The direction is read
 * from the main camera once, while the panel is being presented, so later head movement doesn't
 * shift it.
 */
#include "Player/Overlays/MediaPanel/MediaPanelOverlay.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Node.h"
#include "XR/Cursor/VRCursor.h"

namespace ViviruZI::Player::MediaPanel {

using namespace Engine;

namespace {

constexpr float GapToSphere = 0.3f;

} // namespace

MediaPanelOverlay::MediaPanelOverlay(Node& sphereRoot, float sphereRadius, const Toolkit::PanelSettings& panelSettings,
                                     SlideContext context)
    : SlideCarousel(std::move(context), CardWidth),
      _sphereRoot(sphereRoot),
      _sphereRadius(sphereRadius),
      _panelSettings(panelSettings)
{
    // This changes the object's own copy; the caller's settings keep their size.
    _panelSettings.WorldSize = Vec2(PanelWidth, PanelHeight);
}

void MediaPanelOverlay::Present(const Toolkit::Ref<>& panel)
{
    _document.emplace("_MediaPanel", _panelSettings, OverlayOrder::MediaPanelVR, _sphereRoot.Get());
    Place(*_document->GetNode());
    XR::VRCursor::Attach(_document->Root());

    _document->Root()->Add(panel).WithClass("media-panel--vr media-panel--opening");
    panel->After(16ms, [panel] { panel->RemoveClass("media-panel--opening"); });
}

void MediaPanelOverlay::Place(Node& panelNode) const
{
    const Camera* camera = Camera::Main();
    // Only the yaw is taken, so a tilted head still gets an upright panel. Without a camera the
    // yaw is 0.
    panelNode.SetRotation(Euler(0, camera ? EulerAngles(camera->GetNode().Rotation()).y : 0));
    // The position is derived from the local rotation and so must follow the line above. With a
    // radius of 5 the panel sits 4.7 from the sphere's centre.
    panelNode.SetLocalPosition(panelNode.LocalRotation() * Axis::Forward * (_sphereRadius - GapToSphere));
}

} // namespace ViviruZI::Player::MediaPanel
