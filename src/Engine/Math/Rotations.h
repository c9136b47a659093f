#pragma once

#include "Engine/Math/Vectors.h"

namespace ViviruZI::Engine {

inline const Quat NoRotation{1, 0, 0, 0};

/// Rolls about z, then pitches about x (positive looks down), then yaws about y (positive turns right). Degrees.
Quat Euler(float pitch, float yaw, float roll = 0);

/// The (pitch, yaw, roll) that `Euler` turns into `rotation`, each within -180..180.
Vec3 EulerAngles(Quat rotation);

Quat AngleAxis(float degrees, Vec3 axis);

/// The rotation whose forward axis is `forward` and whose up axis is as near to `up` as it can be.
Quat LookRotation(Vec3 forward, Vec3 up = Axis::Up);

Quat Inverse(Quat rotation);

/// Turns the short way round, with `t` clamped to 0..1.
Quat Slerp(Quat from, Quat to, float t);

/// The angle of the turn from one rotation to the other. The tests compare rotations by it.
float DegreesBetween(Quat a, Quat b);

/// Scales, then rotates, then translates.
Mat4 Compose(Vec3 position, Quat rotation, Vec3 scale = Vec3(1));

Mat4 Inverse(const Mat4& matrix);

} // namespace ViviruZI::Engine
