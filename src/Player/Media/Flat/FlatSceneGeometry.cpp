/*
 * Turns distances and authored angles into sizes, points and panel turns on a flat scene's screen.
 * The curvature and the fit are one state for the whole program, read at each call, so shapes
 * worked out earlier go stale once a setter returns true. HalfWidth chooses between the fitted and
 * the headset size, and the points and panel sizes follow from it.
 */
#include "Player/Media/Flat/FlatSceneGeometry.h"

#include "Engine/Math/Scalars.h"

namespace ViviruZI::Player::FlatSceneGeometry {

using namespace Engine;

namespace {

struct ViewportFit {
    float HalfHeightTangent = 0;
    float Aspect = 0;
};

float curvature = 0;
ViewportFit fit;

} // namespace

bool SetCurvature(float value)
{
    if (Approximately(Clamp01(value), curvature))
        return false;
    curvature = Clamp01(value);
    return true;
}

bool SetViewportFit(float verticalFovDegrees, float aspect)
{
    // A field of view or aspect of zero or less means no fit, and the answer then says whether one
    // was active.
    if (verticalFovDegrees <= 0 || aspect <= 0)
        return ClearViewportFit();
    const float tangent = std::tan(verticalFovDegrees / 2 * DegreesToRadians);
    if (Approximately(tangent, fit.HalfHeightTangent) && Approximately(aspect, fit.Aspect))
        return false;
    fit = {tangent, aspect};
    return true;
}

bool ClearViewportFit()
{
    const bool wasActive = ViewportFitActive();
    fit = {};
    return wasActive;
}

bool ViewportFitActive()
{
    return fit.HalfHeightTangent > 0 && fit.Aspect > 0;
}

float Distance(float sphereRadius)
{
    return sphereRadius * DistanceScale;
}

float VrHalfWidth(float distance)
{
    return distance * std::tan(BaseScreenHalfAngleDegrees * DegreesToRadians) * ScreenScale;
}

float ViewportHalfWidth(float distance)
{
    // The narrower aspect wins: a 4:3 view limits the screen by its width, a 21:9 view by its
    // height.
    return fit.HalfHeightTangent * distance * std::min(fit.Aspect, AspectWidth / AspectHeight);
}

float HalfWidth(float distance)
{
    return ViewportFitActive() ? ViewportHalfWidth(distance) : VrHalfWidth(distance);
}

Vec2 WorldSize(float distance)
{
    return 2 * HalfWidth(distance) * Vec2(1, AspectHeight / AspectWidth);
}

float PanelScaleFor(float distance)
{
    return VrHalfWidth(distance) > 0 ? HalfWidth(distance) / VrHalfWidth(distance) * PanelScale : PanelScale;
}

Vec2 ToSurfaceUV(Vec2 degrees)
{
    // The clamp stops short of 90 degrees, where the tangent has no bound. The result may still
    // leave the screen: a yaw of 85 gives u of about 9.2.
    const Vec2 angle = glm::clamp(degrees, -MaxAuthoredYawDegrees, MaxAuthoredYawDegrees) * DegreesToRadians;
    return {std::tan(angle.x) / HorizontalHalfTangent, std::tan(angle.y) / (std::cos(angle.x) * VerticalHalfTangent)};
}

Vec3 SurfacePoint(float u, float v, float distance)
{
    const float halfWidth = HalfWidth(distance);
    const float y = halfWidth * AspectHeight / AspectWidth * v;
    // The cylinder's edge lies at the same yaw as the plane's edge, so bending pulls the edges
    // nearer without changing the angle they span.
    const float yaw = std::atan2(halfWidth, distance) * u;
    return {Lerp(halfWidth * u, std::sin(yaw) * distance, curvature), y,
            Lerp(distance, std::cos(yaw) * distance, curvature)};
}

Vec3 PositionOnPlane(Vec2 degrees, float distance)
{
    const Vec2 uv = ToSurfaceUV(degrees);
    return SurfacePoint(uv.x, uv.y, distance);
}

float SurfaceYawDegrees(float u, float distance)
{
    const float halfWidth = HalfWidth(distance);
    const float edge = std::atan2(halfWidth, distance);
    // The yaw comes from the slope of SurfacePoint along u: 0 on a plane, edge * u on a full
    // cylinder.
    const float arc = edge * curvature * distance;
    return std::atan2(std::sin(edge * u) * arc, halfWidth * (1 - curvature) + std::cos(edge * u) * arc) *
           RadiansToDegrees;
}

float FractionToDegrees(float fraction)
{
    return std::atan(HorizontalHalfTangent * fraction) * RadiansToDegrees;
}

} // namespace ViviruZI::Player::FlatSceneGeometry
