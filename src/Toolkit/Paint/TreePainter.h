#pragma once

#include "Toolkit/Layout/Transform.h"
#include "Toolkit/Paint/DrawList.h"
#include "Toolkit/Paint/RoundedRect.h"

#include <optional>

namespace ViviruZI::Toolkit {

/// Walks a tree and gathers its elements' meshes into a draw list: placed, faded and clipped. Straight edges are cut
/// here, so that clipping needs no change of state on the GPU and works at any angle.
///
/// An element that moves by itself, with nothing else changed, is drawn as a layer while it moves (`DrawList::Layer`):
/// its subtree's triangles stay where they were placed, and the GPU moves them. Each move still walks the subtree, to
/// add what comes into sight and leave out what goes, but touches no vertex of what stays. Once the layer rests it is
/// placed in the panel again, so that a picture at rest does not depend on how it came about. Layers do not nest: when
/// one moves within another, the outer one is placed in the panel from the next frame on.
class TreePainter {
public:
    TreePainter(DrawList& list, const DrawList::View& view) : _list(list), _view(view) {}

    /// Brings the list up to date, keeping the triangles of whatever has not changed.
    void Paint(Element& root);

private:
    struct Placement {
        /// To the coordinates of the element's layer, or of the panel when it lies in none.
        Transform ToLayer;
        Transform LayerToPanel;
        int Layer = -1;
        Element* LayerOwner = nullptr;
        /// Where layout alone has put the element, which decides how its edges round to pixels.
        Vec2 LaidOutAt{0};
        float Opacity = 1;
        /// The element or one above it has changed.
        bool IsStale = false;
        /// Its layer has moved: what is placed stays, but what is in sight has to be found again.
        bool IsMoved = false;
    };

    struct Clip {
        std::array<HalfSpace, 4> Sides;
        /// Its position in the draw list's clips, when it has rounded corners.
        int Corners = -1;
        /// It lies around the layer being painted: it decides what is in sight, and the GPU cuts by it. Its corners
        /// are in panel coordinates.
        bool IsAround = false;
    };

    void PaintSubtree(Element& element, const Placement& parent);
    /// Draws the element as a layer, and tells whether it could.
    bool PaintLayer(Element& element, Placement placement, bool isMoved, bool hadChildren);
    void PaintPlaced(Element& element, const Placement& placement, bool hadChildren);
    void ReuseSubtree(const Element& element);
    Vec2 Snap(Vec2 point) const;
    Resolution ResolutionUnder(const Transform& toPanel) const;
    /// Returns its position in the draw list's clips, which is `reused` when there is one.
    int PushClip(const RoundedRect& shape, const Transform& toLayer, const Resolution& resolution, int reused = -1);
    /// Which sides and corners cut into a box. False when nothing of it is left.
    bool FindCuts(const Rect& bounds, const Transform& toLayer);
    void Append(const UiMesh::Run& run, const Placement& placement, std::vector<DrawList::Batch>& batches);

    DrawList& _list;
    DrawList::View _view;
    std::vector<Clip> _clips;
    std::vector<HalfSpace> _cuttingSides;
    DrawList::ClipSet _cuttingCorners{};
    /// Of the clips around the layer: the rounded ones that cut the box, in panel coordinates.
    DrawList::ClipSet _aroundCorners{};
    /// The box crosses one of them, or reaches far beyond one and is cut there.
    bool _crossesAround = false;
    bool _cutsAround = false;
    std::vector<UiVertex> _placed;
};

} // namespace ViviruZI::Toolkit
