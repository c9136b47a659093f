/*
 * Works out the light on a grid of cells over each face and blends between cells on lookup. The
 * constructor lays out grids and cells, estimates direct light from the sun and lamps, and then
 * gathers bounced light in three passes that each read the result of the one before. Refine runs
 * each pass over all cells in parallel and smooths its outcome. The order matters: cells point
 * into the finished list of grids, and bounced light needs the direct light to be there.
 */
#include "Lightmaps.h"

#include "Appearance.h"
#include "Parallel.h"

#include <cmath>

namespace ViviruZI::Rooms {
namespace {

constexpr int ShadowRays = 20;
constexpr int SunRays = 3;
constexpr float LampWidth = 0.5F;
constexpr std::size_t CellsPerTask = 256;
const Vec2 CellCentre(0.5F);

/// Point `index` of a series that covers the unit square evenly, begun at a place that depends on `seed`.
Vec2 EvenPoint(int index, unsigned seed)
{
    // Uses the numbers 2n and 2n + 1 for seed n, so the two coordinates are independent and no two
    // neighbouring seeds share one.
    const Vec2 start(Scatter(seed * 2), Scatter(seed * 2 + 1));
    // Each index moves on by a fixed step and wraps. From a start of (0, 0), points 1 and 2 are
    // about (0.755, 0.570) and (0.510, 0.140).
    return glm::fract(start + Vec2(0.7548777F, 0.5698403F) * static_cast<float>(index));
}

/// Spreads the unit square over the directions above a surface, as densely as each adds to its light.
Vec3 DirectionAbove(Vec3 normal, Vec2 point)
{
    // The helper axis must not be nearly parallel to the normal, or the cross product shrinks
    // towards zero and cannot be normalised.
    const Vec3 side = glm::normalize(glm::cross(normal, std::abs(normal.y) < 0.9F ? Vec3(0, 1, 0) : Vec3(1, 0, 0)));
    const float angle = point.y * 2 * Pi;
    // The sideways part squared and the upward part squared add up to 1, so the direction has unit
    // length. As the density already follows the cosine, BouncedLight can take a plain mean.
    return (side * std::cos(angle) + glm::cross(normal, side) * std::sin(angle)) * std::sqrt(point.x) +
           normal * std::sqrt(1 - point.x);
}

/// The share of a lamp's power that would reach a surface if nothing stood in the way. Lamps shine mostly downward.
float Reach(const Lamp& lamp, const Surface& surface)
{
    if (!lamp.Room.Contains(surface.Point))
        return 0;
    const Vec3 toLamp = lamp.Position - surface.Point;
    const float distance = glm::length(toLamp);
    // 1 for a point straight below the lamp, and 0.3 for one level with it or above.
    const float beam = 0.3F + 0.7F * std::max(0.0F, toLamp.y / distance);
    // The added 1 keeps the result finite close to the lamp. A floor point 2 m straight below gets
    // 1 / (4 + 1) = 0.2.
    return beam * std::max(0.0F, glm::dot(surface.Normal, toLamp) / distance) / (distance * distance + 1);
}

} // namespace

Lightmaps::Lightmaps(const World& world) : _world(world)
{
    std::size_t cellCount = 0;
    for (const Shape& shape : world.Shapes()) {
        for (int face = 0; face < shape.FaceCount(); ++face) {
            // The last face of a cylinder or ball is its round one. It needs at least 8 cells
            // around, however small it is, to tell its lit side from its dark one.
            const bool round = shape.FaceCount() < 6 && face == shape.FaceCount() - 1;
            const glm::ivec2 least = round ? glm::ivec2(8, shape.FaceCount() == 1 ? 5 : 1) : glm::ivec2(1);
            // Rounds up from a fraction of 0.3: 6.4 spacings give 7 cells and 6.2 give 6.
            const auto size = glm::max(glm::ivec2(shape.FaceSize(face) / shape.Look().LightSpacing + 0.7F), least);
            // One grid a face, in the order of the shapes. At finds a grid by FirstFace plus face,
            // so this order has to match that numbering.
            _grids.push_back({&shape, face, size, cellCount});
            cellCount += static_cast<std::size_t>(size.x) * size.y;
        }
    }
    // A separate loop because each cell keeps a pointer to its grid, which would dangle if
    // `_grids` still grew. Cells are added row by row, as Grid::Index counts them.
    for (const Grid& grid : _grids) {
        const ShapeTree& neighbours = world.IsPartOfVehicle(*grid.Owner) ? world.Vehicle : world.Fixed;
        for (int index = 0; index < grid.Size.x * grid.Size.y; ++index) {
            Cell& cell = _cells.emplace_back(Cell{&grid, {index % grid.Size.x, index / grid.Size.x}});
            // Lifted 1 mm off the face, so that the cell's own shape does not count as burying it.
            const Vec3 point = RayFrom(cell.SurfaceAt(CellCentre), {}).Origin;
            cell.Buried = point.y < -0.1F || neighbours.Contains(point);
        }
    }
    _lights.resize(cellCount);

    Refine([&](std::size_t index) { return DirectLight(_cells[index], static_cast<unsigned>(index)); });
    // Later passes start again from this copy, so smoothing does not pile up on the sun and lamp
    // light with every pass.
    const std::vector<Light> direct = _lights;
    // Each pass adds one more bounce. The first two take few rays, and the last takes 56 as its
    // noise is what remains in the result.
    for (const int rayCount : {4, 8, 56}) {
        Refine([&](std::size_t index) {
            Light light = direct[index];
            light.Bounced = BouncedLight(_cells[index], static_cast<unsigned>(index * rayCount), rayCount);
            return light;
        });
    }
}

Light Lightmaps::At(const Shape& shape, const Surface& surface) const
{
    const Grid& grid = _grids[shape.FirstFace + surface.Face];
    // Light belongs to cell centres, hence the half. On a grid 4 wide, a u of 0.5 gives 1.5: cells
    // 1 and 2, half each. Beyond the outermost centres the edge cell's light holds.
    const Vec2 position = glm::clamp(surface.Uv * Vec2(grid.Size) - 0.5F, Vec2(0), Vec2(grid.Size - 1));
    const glm::ivec2 low(position);
    const glm::ivec2 high = glm::min(low + 1, grid.Size - 1);
    const Vec2 weight = position - Vec2(low);
    Light light;
    light.Add(_lights[grid.Index(low)], (1 - weight.x) * (1 - weight.y));
    light.Add(_lights[grid.Index({high.x, low.y})], weight.x * (1 - weight.y));
    light.Add(_lights[grid.Index({low.x, high.y})], (1 - weight.x) * weight.y);
    light.Add(_lights[grid.Index(high)], weight.x * weight.y);
    return light;
}

Surface Lightmaps::Cell::SurfaceAt(Vec2 within) const
{
    return Owner->Owner->SurfaceAt(Owner->Face, (Vec2(Place) + within) / Vec2(Owner->Size));
}

/// Replaces every cell's light by a new estimate, smoothed. The estimate may read the light as it was.
template <typename Estimate>
void Lightmaps::Refine(const Estimate& estimate)
{
    // Shares cells out in blocks to keep threads off the common counter. The extra task takes the
    // remainder: 600 cells make three tasks, the last with 88 cells.
    const auto forEachCell = [&](const auto& work) {
        ForEachInParallel(_cells.size() / CellsPerTask + 1, [&](std::size_t task) {
            for (auto index = task * CellsPerTask; index < std::min((task + 1) * CellsPerTask, _cells.size()); ++index)
                work(index);
        });
    };
    // Estimates gather here while `_lights` stays unchanged, since BouncedLight reads other cells'
    // light through At. The first parallel run has ended before the second one overwrites it.
    std::vector<Light> estimates(_cells.size());
    forEachCell([&](std::size_t index) { estimates[index] = _cells[index].Buried ? Light{} : estimate(index); });
    forEachCell([&](std::size_t index) { _lights[index] = Smoothed(_cells[index], estimates); });
}

Light Lightmaps::Smoothed(const Cell& cell, const std::vector<Light>& lights) const
{
    constexpr int Radius = 2;
    const Grid& grid = *cell.Owner;
    // Cut off at the grid's edge, so light never mixes between faces.
    const glm::ivec2 first = glm::max(cell.Place - Radius, 0);
    const glm::ivec2 last = glm::min(cell.Place + Radius, grid.Size - 1);
    Light sum;
    float totalWeight = 0;
    for (glm::ivec2 place = first; place.y <= last.y; ++place.y) {
        for (place.x = first.x; place.x <= last.x; ++place.x) {
            if (_cells[grid.Index(place)].Buried)
                continue;
            const Vec2 offset(place - cell.Place);
            const float weight = std::exp(-0.5F * glm::dot(offset, offset));
            sum.Add(lights[grid.Index(place)], weight);
            totalWeight += weight;
        }
    }
    Light mean;
    // With no unburied cell in reach the total weight is 0, and the result is black instead of a
    // division by zero.
    mean.Add(sum, totalWeight > 0 ? 1 / totalWeight : 0);
    return mean;
}

/// The lamps' light is summed exactly; rays only decide what share of it is in shadow.
Light Lightmaps::DirectLight(const Cell& cell, unsigned seed) const
{
    const Surface surface = cell.SurfaceAt(CellCentre);
    const bool onVehicle = _world.IsPartOfVehicle(*cell.Owner->Owner);
    const auto isClear = [&](const Ray& ray, float distance) {
        // The vehicle shades its own parts but not the fixed shapes, whose maps have to hold
        // wherever it stands.
        return !_world.Fixed.Blocks(ray, distance) && !(onVehicle && _world.Vehicle.Blocks(ray, distance));
    };

    Light light;
    for (int ray = 0; ray < SunRays && glm::dot(surface.Normal, _world.ToSun) > 0; ++ray) {
        // Each ray starts from another point of the cell, so a cell on a shadow's edge gets a
        // third or two thirds of the sun.
        if (isClear(RayFrom(cell.SurfaceAt(EvenPoint(ray, seed)), _world.ToSun), Far))
            light.SunSeen += 1.0F / SunRays;
    }

    float totalReach = 0;
    for (const Lamp& lamp : _world.Lamps) {
        const float reach = Reach(lamp, surface);
        totalReach += reach;
        light.FromLamps += lamp.Power * reach;
    }
    // Lamps get rays in proportion to their reach, and fractions carry over. Starting at 0.4 with
    // reaches of 3 to 1, the first lamp brings it to 15.4 and takes 15 rays, and the second to 5.4
    // and takes 5. The scattered start lets faint lamps have a ray in some cells.
    float raysOwed = Scatter(seed);
    int rayIndex = 0;
    for (const Lamp& lamp : _world.Lamps) {
        for (raysOwed += totalReach > 0 ? Reach(lamp, surface) / totalReach * ShadowRays : 0; raysOwed >= 1;
             --raysOwed) {
            const Vec2 onLamp = (EvenPoint(rayIndex++, seed) - 0.5F) * LampWidth;
            const Vec3 toLamp = lamp.Position + Vec3(onLamp.x, 0, onLamp.y) - surface.Point;
            // `toLamp` is not normalised, so a distance of 1 is the lamp itself and anything
            // behind it casts no shadow.
            if (isClear(RayFrom(surface, toLamp), 1))
                light.LampsSeen += 1.0F / ShadowRays;
        }
    }
    light.FromLamps *= light.LampsSeen;
    return light;
}

Vec3 Lightmaps::BouncedLight(const Cell& cell, unsigned seed, int rayCount) const
{
    constexpr float CoarseFootprint = 1;
    // A ray that happens on a patch of sun would otherwise leave a bright blotch.
    const Vec3 brightestBounce(1.8F);

    const Surface surface = cell.SurfaceAt(CellCentre);
    const bool onVehicle = _world.IsPartOfVehicle(*cell.Owner->Owner);
    Vec3 sum(0);
    for (int index = 0; index < rayCount; ++index) {
        const Ray ray = RayFrom(surface, DirectionAbove(surface.Normal, EvenPoint(index, seed)));
        Hit hit = _world.Fixed.Nearest(ray, Far);
        // The search is limited to the fixed hit's distance, so a part of the vehicle wins only
        // when it is nearer.
        if (const Hit own = onVehicle ? _world.Vehicle.Nearest(ray, hit.Distance) : Hit{}; own.Target)
            hit = own;
        if (!hit.Target) {
            sum += SkyLight(ray.Direction);
            continue;
        }
        const Surface source = hit.Target->SurfaceAt(ray.At(hit.Distance));
        // This is the light of the previous pass. Sunlight is added apart from it because the map
        // keeps only the share of the sun seen.
        const Light light = At(*hit.Target, source);
        const Vec3 sun = _world.Sunlight * light.SunSeen * std::max(0.0F, glm::dot(source.Normal, _world.ToSun));
        sum += glm::min(ColourOf(*hit.Target, source, CoarseFootprint) * (light.FromLamps + light.Bounced + sun),
                        brightestBounce);
    }
    return sum / static_cast<float>(rayCount);
}

} // namespace ViviruZI::Rooms
