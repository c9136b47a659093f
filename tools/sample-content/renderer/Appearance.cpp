/*
 * Gives surfaces and the sky their colours as pure functions of place and direction, so threads
 * can call them in any order and get the same picture. Surface colour is the material's colour
 * times its picture times blotches of noise. The same noise draws the clouds in SkyPicture, while
 * SkyLight replaces them by an even average cover.
 */
#include "Appearance.h"

#include "Material.h"

#include <cmath>

namespace ViviruZI::Rooms {
namespace {

const Vec3 Cloud(2.4F);

Vec3 ClearSky(Vec3 direction)
{
    // The root makes the colour change fastest near the horizon. At a height of 0.25 the weight is
    // 0.5, which gives (0.62, 0.92, 1.5). Directions are expected to have unit length, which keeps
    // the weight within 0 to 1.
    return glm::mix(Vec3(1.1F, 1.4F, 1.75F), Vec3(0.14F, 0.44F, 1.25F), std::sqrt(std::max(direction.y, 0.0F)));
}

/// Varies smoothly between -0.5 and 0.5, about once a unit.
float Noise(Vec2 position)
{
    // Floor rather than truncation, so that -0.3 falls in cell -1 and the pattern runs on unbroken
    // across zero.
    const glm::ivec2 cell(glm::floor(position));
    const Vec2 weight = glm::smoothstep(0.0F, 1.0F, position - Vec2(cell));
    const auto at = [&](int x, int y) {
        return Scatter(static_cast<unsigned>(cell.x + x) * 7919U + static_cast<unsigned>(cell.y + y) * 104729U);
    };
    return glm::mix(glm::mix(at(0, 0), at(1, 0), weight.x), glm::mix(at(0, 1), at(1, 1), weight.x), weight.y) - 0.5F;
}

/// Noise at ever finer scales, down to what `footprint` can still show.
float Blotches(Vec2 position, float footprint, float persistence)
{
    // Turns and scales by 3, the length of (2.4, 1.8), in step with `size /= 3` below. The turn
    // keeps the grids of successive scales from lining up.
    const glm::mat2 turnAndShrink(2.4F, 1.8F, -1.8F, 2.4F);
    float sum = 0;
    float strength = 1;
    for (float size = 1; size > std::max(footprint, 0.003F); size /= 3) {
        // A scale fades out as it nears the footprint instead of vanishing at once. With a
        // footprint of 0.1 the sizes 1, 0.33 and 0.11 count 1, 1 and 0.11.
        sum += Noise(position) * strength * std::min(1.0F, size / footprint - 1);
        position = turnAndShrink * position;
        strength *= persistence;
    }
    return sum;
}

} // namespace

Vec3 ColourOf(const Shape& shape, const Surface& surface, float footprint)
{
    const Material& material = shape.Look();
    const Vec2 faceSize = shape.FaceSize(surface.Face);
    const Vec2 metres = surface.Uv * faceSize;
    Vec3 colour = material.Colour;
    if (material.Picture && material.Repeat > 0)
        colour *= material.Picture->Sample(glm::fract(metres / material.Repeat), footprint / material.Repeat);
    else if (material.Picture)
        colour *= material.Picture->Sample(surface.Uv, footprint / faceSize.x);
    if (material.Mottle > 0) {
        // Moves each shape to its own part of the noise, or shapes alike in size would show the
        // same blotches.
        const float start = Scatter(static_cast<unsigned>(shape.FirstFace)) * 100;
        colour *= 1 + material.Mottle * Blotches(metres + start, footprint, 0.85F);
    }
    return colour;
}

Vec3 SkyLight(Vec3 direction)
{
    constexpr float MeanCloudCover = 0.22F;
    return glm::mix(ClearSky(direction), Cloud, MeanCloudCover);
}

Vec3 SkyPicture(Vec3 direction)
{
    const float height = std::max(direction.y, 0.0F);
    // Projects the direction onto a flat layer overhead, so clouds crowd together towards the
    // horizon. The 0.15 keeps the scale finite there: 10.7 at height 0.
    const Vec2 overhead = Vec2(direction.x, direction.z) * (1.6F / (height + 0.15F));
    const float cover = glm::smoothstep(0.05F, 0.5F, Blotches(overhead, 0.005F, 0.42F));
    return glm::mix(ClearSky(direction), Cloud, cover * glm::smoothstep(0.0F, 0.2F, height));
}

} // namespace ViviruZI::Rooms
