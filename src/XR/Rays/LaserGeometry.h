#pragma once

#include "Engine/Graphics/Meshes/Mesh.h"

#include <vector>

/// The shape of the laser.
namespace ViviruZI::XR::LaserGeometry {

/// Cuts a line so that it starts clear of the controller and ends well short of the cursor. Empty when it is too short.
std::vector<Engine::Vec3> Trim(std::vector<Engine::Vec3> line);

/// A six-sided tube along at least two points, capped at its start and tapering to its open end. The texture's v runs
/// along it.
void BuildTube(const std::vector<Engine::Vec3>& line, Engine::Mesh& mesh);

} // namespace ViviruZI::XR::LaserGeometry
