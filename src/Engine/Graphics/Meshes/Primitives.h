#pragma once

#include "Engine/Graphics/Meshes/Mesh.h"

#include <memory>

/// Ready-made meshes, one unit across and centred on the origin.
namespace ViviruZI::Engine::Primitives {

/// In the x-y plane, upright and unmirrored for a viewer who looks along +z.
std::shared_ptr<Mesh> Quad();

std::shared_ptr<Mesh> Cube();

/// Mapped for a panorama seen from inside: u is 0.5 at +z and grows to the right, v is 0 at the bottom.
/// Its front faces are the outer ones.
std::shared_ptr<Mesh> Sphere(int columns = 64, int rows = 32);

} // namespace ViviruZI::Engine::Primitives
