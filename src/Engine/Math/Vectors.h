#pragma once

#include <glm/common.hpp>
#include <glm/ext/matrix_float4x4.hpp>
#include <glm/ext/quaternion_float.hpp>
#include <glm/ext/vector_float2.hpp>
#include <glm/ext/vector_float3.hpp>
#include <glm/ext/vector_float4.hpp>
#include <glm/ext/vector_int2.hpp>
#include <glm/geometric.hpp>

namespace ViviruZI::Engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Mat4 = glm::mat4;
using Quat = glm::quat;
using PixelSize = glm::ivec2;

/// World space is left-handed and measured in metres.
namespace Axis {
inline const Vec3 Right{1, 0, 0};
inline const Vec3 Up{0, 1, 0};
inline const Vec3 Forward{0, 0, 1};
} // namespace Axis

/// The unit vector along `vector`, or zero when it is no longer than 1e-5.
Vec3 Normalized(Vec3 vector);

Vec3 TransformPoint(const Mat4& matrix, Vec3 point);

} // namespace ViviruZI::Engine
