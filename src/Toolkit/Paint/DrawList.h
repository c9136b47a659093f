#pragma once

#include "Toolkit/Paint/UiMesh.h"

#include <array>

namespace ViviruZI::Toolkit {

/// Rounded corners that the shader cuts away, with a smoothed edge.
struct CornerClip {
    /// From a panel point to display pixels from the middle of the clip.
    HalfSpace X, Y;
    Vec2 HalfSize{0};
    /// In display pixels, clockwise from the top-left corner.
    Engine::Vec4 Radii{0};
};

/// A whole tree as triangles in panel coordinates, in as few batches as their order allows.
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

    void Reset();
    /// Its glyphs have left the atlas.
    bool IsOutdated() const;

    std::vector<UiVertex> Vertices;
    std::vector<Batch> Batches;
    std::vector<CornerClip> Clips;
    /// Grows with every reset.
    unsigned Revision = 0;
    unsigned GlyphGeneration = 0;
};

} // namespace ViviruZI::Toolkit
