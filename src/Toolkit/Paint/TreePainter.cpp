#include "Toolkit/Paint/TreePainter.h"

#include "Toolkit/Elements/ElementParts.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {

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
    const bool isStale = std::exchange(painted.IsStale, false) || parent.IsStale;
    if (!std::exchange(painted.HasStaleDescendant, false) && !isStale)
        return ReuseSubtree(element);
    painted.Own.clear();
    painted.IncludesChildren = false;

    const auto& style = parts.Style.Computed();
    const float opacity = parent.Opacity * std::min(style.Opacity, 1.0f);
    if (style.Display == Display::None || opacity <= 0)
        return;

    // Edges round by their place in the whole layout, so neighbours meet; scrolling rounds apart, so sizes hold still.
    const Rect& box = element.Layout();
    const auto snap = [this](Vec2 point) { return Vec2(_view.At.Snap(point.x), _view.At.Snap(point.y)); };
    const Vec2 laidOutAt = parent.LaidOutAt + box.Position();
    const Vec2 offset = snap(laidOutAt) - snap(parent.LaidOutAt);
    const Vec2 size = snap(laidOutAt + box.Size()) - snap(laidOutAt);
    const auto toParent = Transform::ToParent(element);
    const Placement placement{parent.ToPanel * (toParent.IsShift()
                                                    ? Transform(offset + snap(toParent.Shift() - box.Position()))
                                                    : Transform(offset - box.Position()) * toParent),
                              laidOutAt, opacity, isStale};
    const auto resolution = ResolutionUnder(placement.ToPanel);
    if (!(resolution.Scale > 0))
        return;

    // An element that cannot overflow by much is not even meshed while it is out of sight.
    const bool clips = style.Overflow == Overflow::Hidden;
    const float reach =
        2 * style.FontSize + style.BoxShadow.Blur + style.BoxShadow.Spread + glm::length(style.BoxShadow.Offset);
    const bool isAway = (clips || (parts.Text && size.y > 0)) &&
                        !FindCuts({-reach, -reach, size.x + 2 * reach, size.y + 2 * reach}, placement.ToPanel);
    if (isAway && clips)
        return;

    const bool clipsOwnText = clips && parts.Text && style.BoxShadow.Tint.A <= 0;
    if (clipsOwnText)
        PushClip({{-1, -1, size.x + 2, size.y + 2}}, placement.ToPanel, resolution);
    if (style.Visibility == Visibility::Visible && !isAway) {
        const auto& mesh = parts.Meshes.Refresh(element, size, resolution);
        if (!mesh.Runs().empty() && FindCuts(parts.Meshes.Bounds(), placement.ToPanel)) {
            for (const auto& run : mesh.Runs())
                Append(run, placement, painted.Own);
        }
    }
    if (clipsOwnText)
        _clips.pop_back();

    if (parts.Children().empty())
        return;
    painted.IncludesChildren = true;
    if (clips)
        PushClip(RoundedRect::ClipOf(style, size), placement.ToPanel, resolution);
    for (Element* child : parts.Children())
        PaintSubtree(*child, placement);
    if (clips)
        _clips.pop_back();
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

void TreePainter::PushClip(const RoundedRect& shape, const Transform& toPanel, const Resolution& resolution)
{
    const auto fromPanel = glm::transpose(toPanel.Inverse().Matrix());
    const Vec2 center = shape.Box.Center();
    const CornerClip corners{{Vec3(fromPanel[0]) * resolution.Scale, (fromPanel[0].w - center.x) * resolution.Scale},
                             {Vec3(fromPanel[1]) * resolution.Scale, (fromPanel[1].w - center.y) * resolution.Scale},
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
        clip.Corners = static_cast<int>(_list.Clips.size());
        _list.Clips.push_back(corners);
    }
    _clips.push_back(clip);
}

bool TreePainter::FindCuts(const Rect& bounds, const Transform& toPanel)
{
    std::array<UiVertex, 4> points;
    for (size_t corner = 0; corner < 4; ++corner) {
        const Vec3 point =
            toPanel.Apply({corner % 2 ? bounds.Right() : bounds.X, corner / 2 ? bounds.Bottom() : bounds.Y, 0});
        points[corner] = {point.x, point.y, point.z};
    }

    _cuttingSides.clear();
    _cuttingCorners.fill(-1);
    size_t cornerClips = 0;
    for (auto clip = _clips.rbegin(); clip != _clips.rend(); ++clip) {
        std::array<float, 4> nearest{};
        for (size_t side = 0; side < 4; ++side) {
            const auto& bound = clip->Sides[side];
            const auto [least, most] = std::minmax({bound.DistanceTo(points[0]), bound.DistanceTo(points[1]),
                                                    bound.DistanceTo(points[2]), bound.DistanceTo(points[3])});
            if (!(most > 0))
                return false;
            if (least < 0)
                _cuttingSides.push_back(bound);
            nearest[side] = least;
        }
        if (clip->Corners < 0 || cornerClips == _cuttingCorners.size())
            continue;
        const auto& radii = _list.Clips[static_cast<size_t>(clip->Corners)].Radii;
        const float radius = std::max({radii.x, radii.y, radii.z, radii.w});
        if (std::min(nearest[0], nearest[1]) < radius && std::min(nearest[2], nearest[3]) < radius)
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

    const Vec3 origin = placement.ToPanel.Apply({0, 0, 0});
    const Vec3 right = placement.ToPanel.ApplyToVector({1, 0, 0}), down = placement.ToPanel.ApplyToVector({0, 1, 0});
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
    batches.push_back({run.With, _cuttingCorners, first, out.size() - first});
    _list.AddBatch(batches.back());
}

} // namespace ViviruZI::Toolkit
