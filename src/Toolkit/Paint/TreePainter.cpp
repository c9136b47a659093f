#include "Toolkit/Paint/TreePainter.h"

#include "Toolkit/Elements/ElementParts.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

/// How far beyond the clips around a layer its triangles are kept, in display pixels: a layer that moves less than
/// this since an element was placed shows the element whole, and one that moves further places it again.
constexpr float AroundMargin = 256;

/// The layer has moved no further than the margin since.
bool IsNear(const Engine::Mat4& placedUnder, const Transform& layerToPanel, float pixelScale)
{
    const Engine::Mat4 now = layerToPanel.Matrix();
    const Engine::Vec4 travel = glm::abs(now[3] - placedUnder[3]) * pixelScale;
    return now[0] == placedUnder[0] && now[1] == placedUnder[1] && now[2] == placedUnder[2] &&
           std::max(travel.x, travel.y) < AroundMargin / 2;
}

/// The same side, seen from coordinates that `toOuter` takes to its own.
HalfSpace SeenFrom(const HalfSpace& side, const Transform& toOuter)
{
    const Vec3& normal = side.Normal;
    return {{glm::dot(normal, toOuter.ApplyToVector({1, 0, 0})), glm::dot(normal, toOuter.ApplyToVector({0, 1, 0})),
             glm::dot(normal, toOuter.ApplyToVector({0, 0, 1}))},
            glm::dot(normal, toOuter.Apply({0, 0, 0})) + side.Offset};
}

} // namespace

void TreePainter::Paint(Element& root)
{
    root.Parts().Style.RefreshSubtree();
    const bool startsOver = !_list.IsReusableFor(_view) || root.Parts().Painted.IsStale;
    startsOver ? _list.Reset() : _list.Batches.clear();
    if (_view.Visible)
        PushClip({{-1, -1, _view.Visible->x + 2, _view.Visible->y + 2}}, {}, _view.At);
    PaintSubtree(root, {.IsStale = startsOver});
    _list.PaintedFor = _view;
    if (startsOver)
        _list.FreshSize = _list.Vertices.size() + _list.Clips.size();
}

void TreePainter::ReuseSubtree(const Element& element)
{
    const auto& parts = element.Parts();
    for (const auto& batch : parts.Painted.Own)
        _list.AddBatch(batch);
    if (parts.Painted.IncludesChildren)
        for (const Element* child : parts.Children())
            ReuseSubtree(*child);
}

void TreePainter::PaintSubtree(Element& element, const Placement& parent)
{
    auto& parts = element.Parts();
    auto& painted = parts.Painted;
    const bool isMoved = std::exchange(painted.IsMoved, false);
    // A layer that has come to rest is placed in the panel again, to be drawn as cheaply as anything else.
    const bool hasSettled = std::exchange(painted.IsSettling, false) && !isMoved && painted.Layer >= 0;
    const bool isStale = std::exchange(painted.IsStale, false) || parent.IsStale || hasSettled;
    if (!std::exchange(painted.HasStaleDescendant, false) && !isStale && !isMoved && !parent.IsMoved)
        return ReuseSubtree(element);
    // Children that were left out last time have no triangles in this list.
    const bool hadChildren = std::exchange(painted.IncludesChildren, false);

    const auto& style = parts.Style.Computed();
    const float opacity = parent.Opacity * std::min(style.Opacity, 1.0f);
    if (style.Display == Display::None || opacity <= 0)
        return painted.Own.clear();

    // Edges round by their place in the whole layout, so neighbours meet; scrolling rounds apart, so sizes hold still.
    const Rect& box = element.Layout();
    const Vec2 laidOutAt = parent.LaidOutAt + box.Position();
    const Vec2 offset = Snap(laidOutAt) - Snap(parent.LaidOutAt);
    const auto toParent = Transform::ToParent(element);
    const Placement placement{parent.ToLayer * (toParent.IsShift()
                                                    ? Transform(offset + Snap(toParent.Shift() - box.Position()))
                                                    : Transform(offset - box.Position()) * toParent),
                              parent.LayerToPanel,
                              parent.Layer,
                              parent.LayerOwner,
                              laidOutAt,
                              opacity,
                              isStale,
                              parent.IsMoved};

    painted.IsLayer |= isMoved;
    if (isMoved && parent.LayerOwner) {
        parent.LayerOwner->Parts().Painted.IsLayer = false;
        parent.LayerOwner->Parts().InvalidatePicture();
    }
    if (painted.IsLayer && !hasSettled && (isMoved || painted.Layer >= 0) && !parent.LayerOwner &&
        PaintLayer(element, placement, isMoved, hadChildren))
        return;
    // Within a layer, or in a stack of clips that a layer's window cannot hold, a move places the subtree again.
    painted.Layer = -1;
    auto moved = placement;
    moved.IsStale |= isMoved;
    PaintPlaced(element, moved, hadChildren);
}

bool TreePainter::PaintLayer(Element& element, Placement placement, bool isMoved, bool hadChildren)
{
    auto& painted = element.Parts().Painted;
    // A layer that comes to rest upright, or leaves it, is placed again: upright, its edges fall on pixels.
    if (painted.Layer < 0 || painted.LayerRevision != _list.Revision || placement.IsStale ||
        placement.ToLayer.IsShift() != painted.LayerOrigin.IsShift()) {
        // The clips around a layer stay where they are while it moves. Their sides that face the same way come down to
        // the one that cuts most, so an upright stack of clips is a window of four.
        DrawList::Layer layer;
        size_t sides = 0;
        for (const auto& clip : _clips) {
            for (const auto& side : clip.Sides) {
                const float length = glm::length(side.Normal);
                if (!(length > 0))
                    continue;
                const HalfSpace facing{side.Normal / length, side.Offset / length};
                const auto end = layer.Window.begin() + static_cast<std::ptrdiff_t>(sides);
                const auto same = std::find_if(layer.Window.begin(), end, [&](const HalfSpace& other) {
                    return glm::dot(other.Normal, facing.Normal) > 0.99999f;
                });
                if (same != end)
                    same->Offset = std::min(same->Offset, facing.Offset);
                else if (sides == layer.Window.size())
                    return false;
                else
                    layer.Window[sides++] = facing;
            }
        }
        painted.Layer = static_cast<int>(_list.Layers.size());
        painted.LayerRevision = _list.Revision;
        _list.Layers.push_back(layer);
        // The layer's coordinates are the panel's as they are now, so that its triangles are placed as they would be
        // without it, and the GPU only moves them by as much as the layer moves from here.
        painted.LayerOrigin = placement.ToLayer;
        placement.IsStale = true;
    }

    // How far it has moved since; outside any layer, the element's place is in panel coordinates.
    const Transform toPanel = placement.IsStale ? Transform() : placement.ToLayer * painted.LayerOrigin.Inverse();
    _list.Layers[static_cast<size_t>(painted.Layer)].ToPanel = toPanel.Matrix();
    placement.ToLayer = painted.LayerOrigin;
    placement.LayerToPanel = toPanel;
    placement.Layer = painted.Layer;
    placement.LayerOwner = &element;
    placement.IsMoved = isMoved;
    if (isMoved)
        element.Parts().AwaitRest();

    // Within the layer, what is in sight is found in its own coordinates.
    auto around = std::exchange(_clips, {});
    for (const auto& clip : around) {
        Clip& seen = _clips.emplace_back(Clip{.Corners = clip.Corners, .IsAround = true});
        for (size_t side = 0; side < seen.Sides.size(); ++side)
            seen.Sides[side] = SeenFrom(clip.Sides[side], toPanel);
    }
    PaintPlaced(element, placement, hadChildren);
    _clips = std::move(around);
    return true;
}

void TreePainter::PaintPlaced(Element& element, const Placement& placement, bool hadChildren)
{
    auto& parts = element.Parts();
    auto& painted = parts.Painted;
    const auto& style = parts.Style.Computed();
    const Vec2 size = Snap(placement.LaidOutAt + element.Layout().Size()) - Snap(placement.LaidOutAt);
    const auto resolution =
        ResolutionUnder(placement.Layer < 0 ? placement.ToLayer : placement.LayerToPanel * placement.ToLayer);
    if (!(resolution.Scale > 0))
        return painted.Own.clear();
    // A layer that is zoomed past a step of resolution is meshed and placed again.
    const bool isStale = placement.IsStale || resolution != painted.At;
    painted.At = resolution;
    if (isStale)
        painted.Own.clear();

    // An element that cannot overflow by much is not even meshed while it is out of sight.
    const bool clips = style.Overflow == Overflow::Hidden;
    const float reach =
        2 * style.FontSize + style.BoxShadow.Blur + style.BoxShadow.Spread + glm::length(style.BoxShadow.Offset);
    const bool isAway = (clips || (parts.Text && size.y > 0)) &&
                        !FindCuts({-reach, -reach, size.x + 2 * reach, size.y + 2 * reach}, placement.ToLayer);
    if (isAway && clips)
        return painted.Own.clear();

    const bool clipsOwnText = clips && parts.Text && style.BoxShadow.Tint.A <= 0;
    if (clipsOwnText)
        PushClip({{-1, -1, size.x + 2, size.y + 2}}, placement.ToLayer, resolution);
    if (style.Visibility == Visibility::Visible && !isAway) {
        // Triangles already placed where they still hold are only drawn again.
        if (!isStale && !painted.Own.empty() &&
            (!painted.IsCutAround || IsNear(painted.PlacedUnder, placement.LayerToPanel, _view.At.Scale)) &&
            FindCuts(parts.Meshes.Bounds(), placement.ToLayer)) {
            for (auto& batch : painted.Own) {
                batch.Around = _aroundCorners;
                batch.IsWindowed = _crossesAround;
                _list.AddBatch(batch);
            }
        } else {
            painted.Own.clear();
            const auto& mesh = parts.Meshes.Refresh(element, size, resolution);
            if (!mesh.Runs().empty() && FindCuts(parts.Meshes.Bounds(), placement.ToLayer)) {
                for (const auto& run : mesh.Runs())
                    Append(run, placement, painted.Own);
                painted.IsCutAround = _cutsAround;
                painted.PlacedUnder = placement.LayerToPanel.Matrix();
            }
        }
    } else {
        painted.Own.clear();
    }
    if (clipsOwnText)
        _clips.pop_back();

    if (parts.Children().empty())
        return;
    painted.IncludesChildren = true;
    if (clips) {
        const bool holdsClip = !isStale && painted.ClipRevision == _list.Revision;
        painted.ClipCorners = PushClip(RoundedRect::ClipOf(style, size), placement.ToLayer, resolution,
                                       holdsClip ? painted.ClipCorners : -1);
        painted.ClipRevision = _list.Revision;
    }
    auto inner = placement;
    inner.IsStale = isStale || !hadChildren;
    for (Element* child : parts.Children())
        PaintSubtree(*child, inner);
    if (clips)
        _clips.pop_back();
}

Vec2 TreePainter::Snap(Vec2 point) const
{
    return {_view.At.Snap(point.x), _view.At.Snap(point.y)};
}

Resolution TreePainter::ResolutionUnder(const Transform& toPanel) const
{
    if (toPanel.IsShift())
        return _view.At;
    // In steps of half an octave, so that an animated scale seldom needs a new mesh.
    const float scale =
        std::max(glm::length(toPanel.ApplyToVector({1, 0, 0})), glm::length(toPanel.ApplyToVector({0, 1, 0})));
    return {scale > 0.01f ? _view.At.Scale * std::exp2(std::round(2 * std::log2(std::min(scale, 16.0f))) / 2) : 0,
            false};
}

int TreePainter::PushClip(const RoundedRect& shape, const Transform& toLayer, const Resolution& resolution, int reused)
{
    const auto fromLayer = glm::transpose(toLayer.Inverse().Matrix());
    const Vec2 center = shape.Box.Center();
    const CornerClip corners{{Vec3(fromLayer[0]) * resolution.Scale, (fromLayer[0].w - center.x) * resolution.Scale},
                             {Vec3(fromLayer[1]) * resolution.Scale, (fromLayer[1].w - center.y) * resolution.Scale},
                             shape.Box.Size() / 2.0f * resolution.Scale,
                             Engine::Vec4(shape.Radii[0], shape.Radii[1], shape.Radii[2], shape.Radii[3]) *
                                 resolution.Scale};

    // Off the grid, the shader's smoothed edge needs half a pixel more.
    const Vec2 half = corners.HalfSize + (shape.IsRounded() && !resolution.IsOnGrid ? 0.5f : 0.0f);
    const auto &x = corners.X, &y = corners.Y;
    Clip clip{{{{x.Normal, half.x + x.Offset},
                {-x.Normal, half.x - x.Offset},
                {y.Normal, half.y + y.Offset},
                {-y.Normal, half.y - y.Offset}}}};
    if (shape.IsRounded()) {
        clip.Corners = reused >= 0 ? reused : static_cast<int>(_list.Clips.size());
        if (reused < 0)
            _list.Clips.push_back(corners);
    }
    _clips.push_back(clip);
    return clip.Corners;
}

bool TreePainter::FindCuts(const Rect& bounds, const Transform& toLayer)
{
    std::array<UiVertex, 4> points;
    for (size_t corner = 0; corner < 4; ++corner) {
        const Vec3 point =
            toLayer.Apply({corner % 2 ? bounds.Right() : bounds.X, corner / 2 ? bounds.Bottom() : bounds.Y, 0});
        points[corner] = {point.x, point.y, point.z};
    }

    _cuttingSides.clear();
    _cuttingCorners.fill(-1);
    _aroundCorners.fill(-1);
    _cutsAround = _crossesAround = false;
    size_t cornerClips = 0, aroundClips = 0;
    for (auto clip = _clips.rbegin(); clip != _clips.rend(); ++clip) {
        std::array<float, 4> nearest{};
        for (size_t side = 0; side < 4; ++side) {
            const auto& bound = clip->Sides[side];
            const auto [least, most] = std::minmax({bound.DistanceTo(points[0]), bound.DistanceTo(points[1]),
                                                    bound.DistanceTo(points[2]), bound.DistanceTo(points[3])});
            if (!(most > 0))
                return false;
            // The GPU cuts by the clips around a layer, and what lies far beyond them is left out here.
            if (least < 0 && !clip->IsAround) {
                _cuttingSides.push_back(bound);
            } else if (least + AroundMargin < 0 && clip->IsAround) {
                _cuttingSides.push_back({bound.Normal, bound.Offset + AroundMargin});
                _cutsAround = true;
            }
            _crossesAround |= least < 0 && clip->IsAround;
            nearest[side] = least;
        }
        if (clip->Corners < 0 || cornerClips + aroundClips == _cuttingCorners.size())
            continue;
        const auto& radii = _list.Clips[static_cast<size_t>(clip->Corners)].Radii;
        const float radius = std::max({radii.x, radii.y, radii.z, radii.w});
        if (std::min(nearest[0], nearest[1]) >= radius || std::min(nearest[2], nearest[3]) >= radius)
            continue;
        if (clip->IsAround)
            _aroundCorners[aroundClips++] = clip->Corners;
        else
            _cuttingCorners[cornerClips++] = clip->Corners;
    }
    return true;
}

void TreePainter::Append(const UiMesh::Run& run, const Placement& placement, std::vector<DrawList::Batch>& batches)
{
    auto& out = _list.Vertices;
    const size_t first = out.size();
    auto& placed = _cuttingSides.empty() ? out : _placed;
    _placed.clear();
    const auto added = placed.insert(placed.end(), run.Vertices.begin(), run.Vertices.end());

    const Vec3 origin = placement.ToLayer.Apply({0, 0, 0});
    const Vec3 right = placement.ToLayer.ApplyToVector({1, 0, 0}), down = placement.ToLayer.ApplyToVector({0, 1, 0});
    const float opacity = placement.Opacity;
    for (UiVertex *vertex = std::to_address(added), *end = vertex + run.Vertices.size(); vertex != end; ++vertex) {
        const auto [x, y, z, u, v, r, g, b, a] = *vertex;
        *vertex = {origin.x + right.x * x + down.x * y,
                   origin.y + right.y * x + down.y * y,
                   origin.z + right.z * x + down.z * y,
                   u,
                   v,
                   r * opacity,
                   g * opacity,
                   b * opacity,
                   a * opacity};
    }
    AppendClipped(_placed, _cuttingSides, out);

    if (out.size() == first)
        return;
    batches.push_back(
        {run.With, _cuttingCorners, first, out.size() - first, placement.Layer, _aroundCorners, _crossesAround});
    _list.AddBatch(batches.back());
}

} // namespace ViviruZI::Toolkit
