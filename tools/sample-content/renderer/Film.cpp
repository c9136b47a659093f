/*
 * Renders a view's frames in tiles shared out over the cores and writes them one after another.
 * The scene without the vehicle is drawn once in full. Each frame starts as a copy of it, and only
 * tiles that TileSees finds touched by the vehicle's influence are drawn again. DrawTile writes
 * just the pixels of its own tile, which lets threads share one frame without a lock.
 */
#include "Film.h"

#include "Parallel.h"
#include "Tracer.h"

#include <array>
#include <fstream>
#include <stdexcept>

namespace ViviruZI::Rooms {
namespace {

constexpr int TileSize = 32;
// Compared with distances between developed colours, whose channels run from 0 to 1, so it follows
// contrast as displayed.
constexpr float EdgeContrast = 0.11F;
// No two samples share a row or a column of the pixel, so edges that are nearly level or upright
// still get several steps.
const std::array<Vec2, 4> EdgeSamples{{{0.375F, 0.125F}, {0.875F, 0.375F}, {0.625F, 0.875F}, {0.125F, 0.625F}}};

using Frame = std::vector<glm::u8vec3>;

/// Rolls highlights off as film does, and encodes with the gamma of 2 that textures are read with.
Vec3 Develop(Vec3 radiance)
{
    // Black stays black. Very bright light tends to 2.51 / 2.43, about 1.03, which the clamp
    // brings down to 1.
    const Vec3 curve = radiance * (2.51F * radiance + 0.09F) / (radiance * (2.43F * radiance + 0.59F) + 0.14F);
    return glm::sqrt(glm::clamp(curve, 0.0F, 1.0F));
}

/// One ray a pixel, and four more for a pixel that differs from a neighbour.
void DrawTile(const Tracer& tracer, const View& view, glm::ivec2 corner, Frame& frame)
{
    // Each ray is exposed and developed before averaging, so one very bright ray cannot outweigh
    // the others in a pixel.
    const auto sample = [&](Vec2 pixel) { return Develop(tracer.Radiance(view.RayThrough(pixel)) * view.Exposure); };
    // Tiles at the right and bottom edges may be cut short: in a picture 1080 high, the row that
    // starts at 1056 has 24 lines.
    const glm::ivec2 size = glm::min(view.Size - corner, TileSize);

    // Has a margin of one pixel all round, so pixels at the tile's border can be compared without
    // reading another tile. Index 1 is the tile's first pixel.
    std::array<std::array<Vec3, TileSize + 2>, TileSize + 2> centres;
    for (int y = 0; y < size.y + 2; ++y) {
        for (int x = 0; x < size.x + 2; ++x)
            centres[y][x] = sample(Vec2(corner.x + x, corner.y + y) - 0.5F);
    }
    for (int y = 1; y <= size.y; ++y) {
        for (int x = 1; x <= size.x; ++x) {
            const glm::ivec2 pixel = corner + glm::ivec2(x, y) - 1;
            Vec3 colour = centres[y][x];
            const auto differs = [&](Vec3 other) { return glm::distance(colour, other) > EdgeContrast; };
            if (differs(centres[y][x - 1]) || differs(centres[y][x + 1]) || differs(centres[y - 1][x]) ||
                differs(centres[y + 1][x])) {
                for (const Vec2 within : EdgeSamples)
                    colour += sample(Vec2(pixel) + within);
                colour /= EdgeSamples.size() + 1.0F;
            }
            frame[pixel.y * view.Size.x + pixel.x] = glm::u8vec3(colour * 255.0F + 0.5F);
        }
    }
}

std::vector<glm::ivec2> TileCorners(const View& view)
{
    std::vector<glm::ivec2> corners;
    for (int y = 0; y < view.Size.y; y += TileSize) {
        for (int x = 0; x < view.Size.x; x += TileSize)
            corners.emplace_back(x, y);
    }
    return corners;
}

// Entry is negative, not Far, when the camera stands inside the bounds, so that counts as seen
// too.
bool TileSees(const View& view, glm::ivec2 corner, const Bounds& bounds)
{
    constexpr float Last = TileSize - 1;
    return std::ranges::any_of(std::array<Vec2, 4>{{{0, 0}, {Last, 0}, {0, Last}, {Last, Last}}}, [&](Vec2 offset) {
        const Ray ray = view.RayThrough(Vec2(corner) + offset);
        return bounds.Entry(ray.Origin, 1.0F / ray.Direction, Far) != Far;
    });
}

} // namespace

void Film(const World& world, const Lightmaps& lightmaps, const View& view)
{
    const std::vector<glm::ivec2> tiles = TileCorners(view);
    Frame withoutVehicle(static_cast<std::size_t>(view.Size.x) * view.Size.y);
    // With nullopt in place of an offset, this tracer draws the scene without its vehicle.
    const Tracer still(world, lightmaps, view.PixelAngle(), std::nullopt);
    ForEachInParallel(tiles.size(), [&](std::size_t tile) { DrawTile(still, view, tiles[tile], withoutVehicle); });

    std::ofstream output(view.Output, std::ios::binary);
    Frame frame;
    for (const Vec3 offset : view.VehicleOffsets) {
        frame = withoutVehicle;
        const Tracer tracer(world, lightmaps, view.PixelAngle(), offset);
        const Bounds changed = tracer.VehicleInfluence();
        ForEachInParallel(tiles.size(), [&](std::size_t tile) {
            if (TileSees(view, tiles[tile], changed))
                DrawTile(tracer, view, tiles[tile], frame);
        });
        // Three bytes a pixel with nothing in between, so the vector is already the output format.
        // Flushing here brings a failed write to light at this frame, as it does a file that did
        // not open.
        if (!output.write(reinterpret_cast<const char*>(frame.data()), std::ssize(frame) * 3).flush())
            throw std::runtime_error("cannot write " + view.Output.string());
    }
}

} // namespace ViviruZI::Rooms
