#pragma once

#include "Toolkit/Paint/UiMesh.h"

#include <array>
#include <optional>

namespace ViviruZI::Toolkit {

/// Rounded corners that the shader cuts away, with a smoothed edge.
struct CornerClip {
    /// From a panel point to display pixels from the middle of the clip.
    HalfSpace X, Y;
    Vec2 HalfSize{0};
    /// In display pixels, clockwise from the top-left corner.
    Engine::Vec4 Radii{0};
};

/// A whole tree as triangles in panel coordinates, in as few batches as their order allows. Between resets, vertices
/// and clips are only appended: what has changed goes at the end, and no batch points at its old triangles any more.
struct DrawList {
    /// A card within a frame. Further out, corners are cut square.
    static constexpr size_t MaxCornerClips = 2;
    /// Positions in `Clips`, the innermost first; -1 for none.
    using ClipSet = std::array<int, MaxCornerClips>;

    struct Batch {
        Ink With;
        ClipSet Clips;
        size_t First = 0;
        size_t Count = 0;
    };

    /// What the whole list depends on.
    struct View {
        Resolution At;
        /// What lies outside is left out.
        std::optional<Vec2> Visible;

        bool operator==(const View&) const = default;
    };

    void Reset();
    /// Joins the last batch where it can.
    void AddBatch(const Batch& batch);
    /// Its triangles still hold for that view, and most of them are in use.
    bool IsReusableFor(const View& view) const;
    /// Its glyphs have left the atlas.
    bool IsOutdated() const;

    std::vector<UiVertex> Vertices;
    std::vector<Batch> Batches;
    std::vector<CornerClip> Clips;
    /// Nothing after a reset.
    std::optional<View> PaintedFor;
    /// How many vertices and clips there were before anything was replaced.
    size_t FreshSize = 0;
    /// Grows with every reset.
    unsigned Revision = 0;
    unsigned GlyphGeneration = 0;
};

} // namespace ViviruZI::Toolkit
