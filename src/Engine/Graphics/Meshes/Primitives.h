#pragma once

#include "Engine/Graphics/Meshes/Mesh.h"

#include <memory>

/// Ready-made meshes, one unit across and centred on the origin.
namespace ViviruZI::Engine::Primitives {

/// In the x-y plane, upright and unmirrored for a viewer who looks along +z.
std::shared_ptr<Mesh> Quad();

/// Mapped for a panorama seen from inside: u is 0.5 at +z and grows to the right, v is 0 at the bottom.
/// Its front faces are the outer ones. It knows the ball that it encloses.
std::shared_ptr<Mesh> Sphere(int columns = 64, int rows = 32);

/// The cells of `Sphere(columns, rows)` that come within `reach` of +z, in yaw and in pitch (radians), with the very
/// numbers of its vertices. A reach of half a turn across, or of a quarter up, takes the whole sphere that way.
std::shared_ptr<Mesh> SphereSection(int columns, int rows, Vec2 reach);

} // namespace ViviruZI::Engine::Primitives
