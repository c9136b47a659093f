#pragma once

#include "Toolkit/Layout/Transform.h"
#include "Toolkit/Paint/DrawList.h"
#include "Toolkit/Paint/RoundedRect.h"

#include <optional>

namespace ViviruZI::Toolkit {

/// Walks a tree and gathers its elements' meshes into a draw list: placed, faded and clipped. Straight edges are cut
/// here, so that clipping needs no change of state on the GPU and works at any angle.
class TreePainter {
public:
    TreePainter(DrawList& list, const DrawList::View& view) : _list(list), _view(view) {}

    /// Brings the list up to date, keeping the triangles of whatever has not changed.
    void Paint(Element& root);

private:
    struct Placement {
        Transform ToPanel;
        /// Where layout alone has put the element, which decides how its edges round to pixels.
        Vec2 LaidOutAt{0};
        float Opacity = 1;
        /// The element or one above it has changed.
        bool IsStale = false;
    };

    struct Clip {
        std::array<HalfSpace, 4> Sides;
        /// Its position in the draw list's clips, when it has rounded corners.
        int Corners = -1;
    };

    void PaintSubtree(Element& element, const Placement& parent);
    void ReuseSubtree(const Element& element);
    Resolution ResolutionUnder(const Transform& toPanel) const;
    void PushClip(const RoundedRect& shape, const Transform& toPanel, const Resolution& resolution);
    /// Which sides and corners cut into a box. False when nothing of it is left.
    bool FindCuts(const Rect& bounds, const Transform& toPanel);
    void Append(const UiMesh::Run& run, const Placement& placement, std::vector<DrawList::Batch>& batches);

    DrawList& _list;
    DrawList::View _view;
    std::vector<Clip> _clips;
    std::vector<HalfSpace> _cuttingSides;
    DrawList::ClipSet _cuttingCorners{};
    std::vector<UiVertex> _placed;
};

} // namespace ViviruZI::Toolkit
