#pragma once

#include "Toolkit/Geometry.h"

#include <memory>
#include <span>
#include <vector>

namespace ViviruZI::Toolkit {

/// The colour is premultiplied, so that edges and gradients fade without a dark seam.
struct UiVertex {
    float X = 0, Y = 0, Z = 0;
    float U = 0, V = 0;
    float R = 0, G = 0, B = 0, A = 0;

    static UiVertex At(Vec2 position, Color color, float coverage = 1)
    {
        const float alpha = color.A * coverage;
        return {position.x, position.y, 0, 0, 0, color.R * alpha, color.G * alpha, color.B * alpha, alpha};
    }
};

/// The side of a plane on which `Normal · point + Offset` is not negative.
struct HalfSpace {
    Vec3 Normal{0};
    float Offset = 0;

    float DistanceTo(const UiVertex& vertex) const
    {
        return Normal.x * vertex.X + Normal.y * vertex.Y + Normal.z * vertex.Z + Offset;
    }
};

/// Appends what lies inside every half-space of each triangle, as triangles.
void AppendClipped(std::span<const UiVertex> triangles, std::span<const HalfSpace> bounds, std::vector<UiVertex>& out);

/// What colours a run of triangles, beside their vertices.
struct Ink {
    enum class Kinds { Solid, Glyphs, Picture };

    Kinds Kind = Kinds::Solid;
    std::shared_ptr<Engine::Texture> Picture;

    bool operator==(const Ink&) const = default;
};

/// How finely to draw: edges are smoothed over one pixel of the display, and glyphs are made to measure.
struct Resolution {
    /// Display pixels to a panel pixel.
    float Scale = 1;
    /// The element's corners fall on the display's pixel grid.
    bool IsOnGrid = false;

    float Pixel() const { return 1 / Scale; }
    float Snap(float length) const;
    bool operator==(const Resolution&) const = default;
};

/// The triangles of one element, in its own coordinates.
class UiMesh {
public:
    struct Run {
        Ink With;
        std::vector<UiVertex> Vertices;
    };

    explicit UiMesh(Resolution resolution = {}) : _resolution(resolution) {}

    const Resolution& GetResolution() const { return _resolution; }
    const std::vector<Run>& Runs() const { return _runs; }

    /// Where the next triangles go.
    std::vector<UiVertex>& Use(const Ink& ink = {});
    Rect Bounds() const;

private:
    Resolution _resolution;
    std::vector<Run> _runs;
};

/// The corners in order around the quadrilateral.
inline void AppendQuad(std::vector<UiVertex>& out, const UiVertex& a, const UiVertex& b, const UiVertex& c,
                       const UiVertex& d)
{
    out.insert(out.end(), {a, b, c, a, c, d});
}

} // namespace ViviruZI::Toolkit
