#pragma once

#include "Geometry.h"

#include <filesystem>
#include <vector>

namespace ViviruZI::Rooms {

enum class Projection { Flat, Sphere, HalfSphere };

/// One picture or film to make. Angles are in radians.
struct View {
    std::filesystem::path Output;
    Projection Lens = Projection::Flat;
    /// Of the whole picture. A stereo sphere has the left eye on top, a stereo half sphere has it on the left.
    glm::ivec2 Size{};
    bool Stereo = false;
    Vec3 Position{};
    float Yaw = 0;
    float Pitch = 0;
    float FlatFieldOfView = 1;
    float Exposure = 1;
    /// For each frame, how far the vehicle is from where it was modelled.
    std::vector<Vec3> VehicleOffsets;

    /// The ray through a point of the picture, in pixels from its top left.
    [[nodiscard]] Ray RayThrough(Vec2 pixel) const;

    /// The angle that one pixel covers.
    [[nodiscard]] float PixelAngle() const;
};

} // namespace ViviruZI::Rooms
