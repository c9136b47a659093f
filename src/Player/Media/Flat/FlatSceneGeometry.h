#pragma once

#include "Engine/Math/Vectors.h"

/// The one description of the 16:9 screen that a flat scene is shown on, shared by the picture and its elements.
///
/// The viewer is at the origin and looks along +z. On the screen, u runs from -1 (left) to 1 and v from -1 (bottom)
/// to 1. The curvature and the fit last until they are changed; the setters say whether they changed anything.
namespace ViviruZI::Player::FlatSceneGeometry {

inline constexpr float AspectWidth = 16;
inline constexpr float AspectHeight = 9;

/// Authors place elements as if the screen reached 35 degrees up and down.
inline constexpr float VerticalHalfTangent = 0.70020753f;
inline constexpr float HorizontalHalfTangent = VerticalHalfTangent * AspectWidth / AspectHeight;
inline constexpr float MaxAuthoredYawDegrees = 85;

inline constexpr float BaseScreenHalfAngleDegrees = 36;
inline constexpr float ScreenScale = 1.6f;
inline constexpr float DistanceScale = 1.4f;
inline constexpr float PanelScale = 1.4f;
inline constexpr float CurvedPreset = 0.5f;

/// From 0, a plane, to 1, a cylinder around the viewer.
bool SetCurvature(float value);

/// Makes the screen as large as fits a camera's view, in place of the fixed size that it has in a headset.
bool SetViewportFit(float verticalFovDegrees, float aspect);
bool ClearViewportFit();
bool ViewportFitActive();

float Distance(float sphereRadius);
float VrHalfWidth(float distance);
float ViewportHalfWidth(float distance);
float HalfWidth(float distance);
Engine::Vec2 WorldSize(float distance);

/// Panels shrink with a fitted screen.
float PanelScaleFor(float distance);

/// Where on the screen an element belongs, from its authored yaw (x) and pitch (y).
Engine::Vec2 ToSurfaceUV(Engine::Vec2 degrees);
Engine::Vec3 SurfacePoint(float u, float v, float distance);
Engine::Vec3 PositionOnPlane(Engine::Vec2 degrees, float distance);

/// How far a panel at `u` must be turned to lie on the screen.
float SurfaceYawDegrees(float u, float distance);

/// The authored yaw of the point at that fraction of the half width.
float FractionToDegrees(float fraction);

} // namespace ViviruZI::Player::FlatSceneGeometry
