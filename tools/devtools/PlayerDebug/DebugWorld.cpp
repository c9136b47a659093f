/*
 * Supplies the debug scene's surroundings: a grid image that stands in for a panorama, and
 * coloured axis lines attached to a panel to show its position and orientation.
 */
#include "DebugWorld.h"

#include "Engine/Graphics/Meshes/Mesh.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"

namespace ViviruZI::DevTools {

using namespace Engine;

Image MakeGridPanorama()
{
    // At 4 pixels to a degree the image is 1440 by 720, with a grid line every 60 pixels, or 15
    // degrees.
    constexpr int PixelsPerDegree = 4, Spacing = 15 * PixelsPerDegree, Quarter = 90 * PixelsPerDegree;
    constexpr Color32 Ground{34, 38, 46}, Line{58, 64, 78}, MainLine{104, 114, 136};
    Image grid(4 * Quarter, 2 * Quarter, Ground);
    // Rows on a grid line are filled pixel by pixel; the others touch only every 60th pixel, 24 in
    // all. The horizon at y = 360 and each quarter turn get the brighter colour.
    for (int y = 0; y < grid.Height(); ++y)
        for (int x = 0; x < grid.Width(); x += y % Spacing == 0 ? 1 : Spacing)
            grid.At(x, y) = x % Quarter == 0 || y == Quarter ? MainLine : Line;
    return grid;
}

void AddPanelGizmos(Node& panel, Vec3 sphereCentre)
{
    constexpr float HalfWidth = 0.006f;
    std::vector<Vertex> vertices;
    std::vector<std::uint32_t> indices;
    // A ribbon across each axis, so that the line shows from any side.
    const auto addLine = [&](Vec3 end, Color color) {
        for (const Vec3 side : {Axis::Right * HalfWidth, Axis::Up * HalfWidth, Axis::Forward * HalfWidth}) {
            // Taken before the corners are added, so that the indices point at this ribbon's own
            // four vertices. Each line adds three ribbons: 12 vertices and 18 indices.
            const auto first = static_cast<std::uint32_t>(vertices.size());
            for (const Vec3 corner : {-side, side, end + side, end - side})
                vertices.push_back({.Position = corner, .Tint = color});
            indices.insert(indices.end(), {first, first + 1, first + 2, first, first + 2, first + 3});
        }
    };
    addLine(0.5f * Axis::Forward, {0, 0, 1, 1});
    addLine(-0.5f * Axis::Forward, {1, 0.92156863f, 0.015686275f, 1});
    addLine(0.3f * Axis::Up, {0, 1, 0, 1});
    addLine(0.3f * Axis::Right, {1, 0, 0, 1});
    // It ends below the eye, which would otherwise look straight along it.
    addLine(panel.InverseTransformPoint(sphereCentre - 0.5f * Axis::Up), Colors::White);

    panel.CreateChild("Gizmos").Add<MeshRenderer>(std::make_shared<Mesh>(std::move(vertices), std::move(indices)),
                                                  Material::Create("Unlit", RenderState::Overlay()));
}

} // namespace ViviruZI::DevTools
