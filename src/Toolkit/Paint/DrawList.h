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
    /// As many as an upright stack of clips needs; a layer within more stays triangles in panel coordinates.
    static constexpr size_t MaxWindowSides = 4;

    /// A subtree that moves by itself, such as a scrolled list or a dragged map. Its triangles and the clips within
    /// it stay in the panel's coordinates of when it was placed, and `ToPanel` moves them from there, so that moving
    /// it again changes nothing else. The clips around it stay where they are, so the GPU cuts by them too.
    struct Layer {
        Engine::Mat4 ToPanel{1};
        /// The straight sides of the clips around it, in panel coordinates; unused ones, of no normal, keep every
        /// point.
        std::array<HalfSpace, MaxWindowSides> Window{};
    };

    struct Batch {
        Ink With;
        /// In the coordinates of the batch's triangles.
        ClipSet Clips;
        size_t First = 0;
        size_t Count = 0;
        /// Its position in `Layers`; -1 for triangles in panel coordinates.
        int Layer = -1;
        /// Of a layer's batch, as it lies now: the rounded clips around the layer that cut it, in panel coordinates,
        /// after `Clips`, and whether the window cuts it at all.
        ClipSet Around{-1, -1};
        bool IsWindowed = false;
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
    std::vector<Layer> Layers;
    /// Nothing after a reset.
    std::optional<View> PaintedFor;
    /// How many vertices and clips there were before anything was replaced.
    size_t FreshSize = 0;
    /// Grows with every reset.
    unsigned Revision = 0;
    unsigned GlyphGeneration = 0;
};

} // namespace ViviruZI::Toolkit
