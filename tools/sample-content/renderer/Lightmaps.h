#pragma once

#include "World.h"

#include <vector>

namespace ViviruZI::Rooms {

/// The light that falls on a place, scaled so that a white surface shows exactly that colour.
struct Light {
    Vec3 FromLamps{0};
    /// From the sky and from other surfaces.
    Vec3 Bounced{0};
    /// How much of the sun and of the lamps the place can see, from 0 to 1.
    float SunSeen = 0;
    float LampsSeen = 0;

    void Add(const Light& other, float weight)
    {
        FromLamps += other.FromLamps * weight;
        Bounced += other.Bounced * weight;
        SunSeen += other.SunSeen * weight;
        LampsSeen += other.LampsSeen * weight;
    }
};

/// The light on every face of a world, worked out once on a grid. All views and frames share it, so each pixel then
/// costs little more than one ray, and none is noisy.
class Lightmaps {
public:
    explicit Lightmaps(const World& world);

    [[nodiscard]] Light At(const Shape& shape, const Surface& surface) const;

private:
    struct Grid {
        const Shape* Owner;
        int Face;
        glm::ivec2 Size;
        std::size_t FirstCell;

        [[nodiscard]] std::size_t Index(glm::ivec2 cell) const { return FirstCell + cell.y * Size.x + cell.x; }
    };

    struct Cell {
        const Grid* Owner;
        glm::ivec2 Place;
        /// Inside another shape. It takes its neighbours' light, or its darkness would creep out around that shape.
        bool Buried = false;

        [[nodiscard]] Surface SurfaceAt(Vec2 within) const;
    };

    template <typename Estimate>
    void Refine(const Estimate& estimate);
    [[nodiscard]] Light Smoothed(const Cell& cell, const std::vector<Light>& lights) const;
    [[nodiscard]] Light DirectLight(const Cell& cell, unsigned seed) const;
    [[nodiscard]] Vec3 BouncedLight(const Cell& cell, unsigned seed, int rayCount) const;

    const World& _world;
    std::vector<Grid> _grids;
    std::vector<Cell> _cells;
    std::vector<Light> _lights;
};

} // namespace ViviruZI::Rooms
