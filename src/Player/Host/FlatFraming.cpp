/*
 * Sizes the flat screen for the camera's unzoomed view and limits how far the look may turn. Apply
 * starts the fit, Update renews it when aspect or zoom changes, and Release ends it; a zero aspect
 * marks the released state.
 */
#include "Player/Host/FlatFraming.h"

#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Math/Scalars.h"
#include "Player/Camera/PlayerCameraController.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"

namespace ViviruZI::Player {

using namespace Engine;

FlatFraming::FlatFraming(PlayerCameraController& look, float sphereRadius) : _look(look), _sphereRadius(sphereRadius) {}

void FlatFraming::Apply()
{
    if (!_look)
        return;
    _fitAspect = Camera::Main()->Aspect();
    FlatSceneGeometry::SetCurvature(0);
    FlatSceneGeometry::SetViewportFit(_look->BaseFieldOfView(), _fitAspect);
    _look->ResetRotation();
    ApplyLookBounds();
}

void FlatFraming::Release()
{
    _fitAspect = _fitFov = 0;
    FlatSceneGeometry::ClearViewportFit();
    if (_look)
        _look->ClearLookBounds();
}

bool FlatFraming::Update()
{
    if (_fitAspect == 0 || !_look)
        return false;
    const auto& camera = *Camera::Main();
    if (Approximately(camera.Aspect(), _fitAspect) && Approximately(camera.FieldOfView(), _fitFov))
        return false;
    // The fit uses the base field of view, so zooming alone moves the look bounds and leaves the
    // inputs of the screen's shape as they were.
    _fitAspect = camera.Aspect();
    const bool isReshaped = FlatSceneGeometry::SetViewportFit(_look->BaseFieldOfView(), _fitAspect);
    ApplyLookBounds();
    return isReshaped;
}

bool FlatFraming::IsZoomed() const
{
    return _look && _fitFov > 0 && _fitFov < _look->BaseFieldOfView() - 0.5f;
}

void FlatFraming::ApplyLookBounds()
{
    // Set before the bounds are worked out, because IsZoomed reads it.
    _fitFov = Camera::Main()->FieldOfView();
    const float distance = FlatSceneGeometry::Distance(_sphereRadius);
    const Vec2 screenTangents = FlatSceneGeometry::WorldSize(distance) / 2.0f / distance;
    const Vec2 viewTangents = Vec2(_fitAspect, 1) * std::tan(_fitFov / 2 * DegreesToRadians);
    const auto bound = [&](int axis) {
        // Slack is the screen's half angle minus the view's. A screen tangent of 1 is 45 degrees;
        // a 60 degree view at aspect 1 covers 30, which leaves 15, or 18 when zoomed.
        const float slack = std::atan(screenTangents[axis]) - std::atan(viewTangents[axis]);
        return slack * RadiansToDegrees + (IsZoomed() ? ExtraPanDegrees : 0);
    };
    _look->SetLookBounds(bound(0), bound(1));
}

} // namespace ViviruZI::Player
