#pragma once

#include "Texture.h"

#include <memory>

namespace ViviruZI::Rooms {

struct Material {
    /// Linear; multiplies the picture when there is one.
    Vec3 Colour{1};
    std::shared_ptr<const Texture> Picture;
    /// The metres after which the picture repeats; with 0 it is stretched over each face.
    float Repeat = 0;
    /// The light that it gives off, as a multiple of its colour. Only lamps light their surroundings.
    float Glow = 0;
    /// From 0 for matt to 1 for a mirror-like wet surface.
    float Gloss = 0;
    /// How blotchy it is, as concrete and wood are.
    float Mottle = 0;
    /// The distance between the points at which its light is worked out.
    float LightSpacing = 0.1F;
};

} // namespace ViviruZI::Rooms
