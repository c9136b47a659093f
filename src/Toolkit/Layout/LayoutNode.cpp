/*
 * Keeps a Yoga node for an element and moves data both ways. Apply writes a computed style into
 * the node, Calculate runs Yoga from a root, and StoreBoxes then walks down the tree to copy the
 * new boxes back to the elements. Text is measured through a callback that finds its element by
 * the node's context pointer. Yoga allows that callback only on a node without children, so
 * inserting, removing and remeasuring have to keep the two apart. Yoga's undefined value is NaN:
 * it stands for absent lengths on the way in and becomes zero on the way out.
 */
#include "Toolkit/Layout/LayoutNode.h"

#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Panels/Panel.h"

#include <yoga/Yoga.h>

#include <cmath>
#include <limits>

namespace ViviruZI::Toolkit {
namespace {

// In the order of our enumerations.
constexpr YGFlexDirection Directions[] = {YGFlexDirectionColumn, YGFlexDirectionColumnReverse, YGFlexDirectionRow,
                                          YGFlexDirectionRowReverse};
// These tables are indexed by the enumerator's value with no range check, so a new enumerator
// needs its entry at the same place.
constexpr YGWrap Wraps[] = {YGWrapNoWrap, YGWrapWrap, YGWrapWrapReverse};
// Serves the alignment of items, self and content alike, so the order here holds for three style
// fields.
constexpr YGAlign Alignments[] = {YGAlignAuto, YGAlignFlexStart, YGAlignCenter, YGAlignFlexEnd, YGAlignStretch};
constexpr YGJustify Justifications[] = {YGJustifyFlexStart,    YGJustifyCenter,      YGJustifyFlexEnd,
                                        YGJustifySpaceBetween, YGJustifySpaceAround, YGJustifySpaceEvenly};

/// Boxes are not rounded here: only painting knows the pixel grid, and the world has none.
YGConfigConstRef UnroundedConfig()
{
    // Made on first use and kept for the rest of the run, because a Yoga node holds a pointer to
    // its configuration, not a copy.
    static const YGConfigRef config = [] {
        const YGConfigRef created = YGConfigNew();
        YGConfigSetPointScaleFactor(created, 0);
        return created;
    }();
    return config;
}

// Yoga calls this while it calculates, and only for a node that Remeasure gave it to. The offered
// height is ignored: text takes the height that its width leads to.
YGSize MeasureText(YGNodeConstRef node, float width, YGMeasureMode widthMode, float, YGMeasureMode)
{
    auto& parts = static_cast<Element*>(YGNodeGetContext(node))->Parts();
    const float room = widthMode == YGMeasureModeUndefined ? std::numeric_limits<float>::infinity() : width;
    const Vec2 size = parts.Text->Measure(parts.Style.Computed(), room);
    // Caps the width at what was offered: text that measures 130 in a room of 120 reports 120.
    return {std::min(size.x, room), size.y};
}

/// Passes a length to whichever of Yoga's two setters fits its unit; auto leaves the value undefined.
template <class... Where>
void SetLength(Length length, void (*pixels)(YGNodeRef, std::type_identity_t<Where>..., float),
               void (*percent)(YGNodeRef, std::type_identity_t<Where>..., float), YGNodeRef node, Where... where)
{
    if (length.Unit == Length::Units::Percent)
        percent(node, where..., length.Value);
    else
        pixels(node, where..., length.Unit == Length::Units::Auto ? YGUndefined : length.Value);
}

// Margins have an auto of their own in Yoga, where they take up free space. An auto inset or
// padding goes through SetLength and ends up undefined.
void SetSide(YGNodeRef node, YGEdge edge, Length inset, Length margin, Length padding, float border)
{
    SetLength<YGEdge>(inset, YGNodeStyleSetPosition, YGNodeStyleSetPositionPercent, node, edge);
    SetLength<YGEdge>(padding, YGNodeStyleSetPadding, YGNodeStyleSetPaddingPercent, node, edge);
    if (margin == Auto)
        YGNodeStyleSetMarginAuto(node, edge);
    else
        SetLength<YGEdge>(margin, YGNodeStyleSetMargin, YGNodeStyleSetMarginPercent, node, edge);
    YGNodeStyleSetBorder(node, edge, border);
}

// NaN is unequal even to itself, so a box that kept one would look changed after each layout.
float OrZero(float value)
{
    return std::isnan(value) ? 0 : value;
}

} // namespace

LayoutNode::LayoutNode(Element& owner) : _owner(owner), _node(YGNodeNewWithConfig(UnroundedConfig()))
{
    YGNodeSetContext(_node, &owner);
    // Yoga starts at 0 where CSS starts at 1. Apply replaces this with the style's own value.
    YGNodeStyleSetFlexShrink(_node, 1);
}

LayoutNode::~LayoutNode()
{
    // YGNodeFree also unlinks the node from its parent and children, so none of them is left
    // pointing at it.
    YGNodeFree(_node);
}

void LayoutNode::InsertChild(LayoutNode& child, std::size_t index)
{
    // Yoga refuses children on a node that has a measure function, so the function has to go
    // first.
    YGNodeSetMeasureFunc(_node, nullptr);
    YGNodeInsertChild(_node, child._node, index);
}

void LayoutNode::RemoveChild(LayoutNode& child)
{
    YGNodeRemoveChild(_node, child._node);
    // If that was the last child, an element with text is a leaf again and gets back the measure
    // function that InsertChild took away.
    Remeasure();
}

// Does nothing for an element without text or with children. The function is set before the node
// is marked, since Yoga lets only a leaf with a measure function be marked dirty by hand.
void LayoutNode::Remeasure()
{
    if (!_owner.Parts().Text || YGNodeGetChildCount(_node) > 0)
        return;
    YGNodeSetMeasureFunc(_node, MeasureText);
    YGNodeMarkDirty(_node);
}

// Yoga's setters mark a node dirty only when the value differs, so applying an unchanged style
// does not cause a new layout.
void LayoutNode::Apply(const ComputedStyle& style)
{
    YGNodeStyleSetDisplay(_node, style.Display == Display::None ? YGDisplayNone : YGDisplayFlex);
    YGNodeStyleSetPositionType(_node, style.Position == Positioning::Absolute ? YGPositionTypeAbsolute
                                                                              : YGPositionTypeRelative);
    SetLength<>(style.Width, YGNodeStyleSetWidth, YGNodeStyleSetWidthPercent, _node);
    SetLength<>(style.Height, YGNodeStyleSetHeight, YGNodeStyleSetHeightPercent, _node);
    SetLength<>(style.MinWidth, YGNodeStyleSetMinWidth, YGNodeStyleSetMinWidthPercent, _node);
    SetLength<>(style.MinHeight, YGNodeStyleSetMinHeight, YGNodeStyleSetMinHeightPercent, _node);
    SetLength<>(style.MaxWidth, YGNodeStyleSetMaxWidth, YGNodeStyleSetMaxWidthPercent, _node);
    SetLength<>(style.MaxHeight, YGNodeStyleSetMaxHeight, YGNodeStyleSetMaxHeightPercent, _node);
    SetLength<>(style.FlexBasis, YGNodeStyleSetFlexBasis, YGNodeStyleSetFlexBasisPercent, _node);
    // A ratio of zero or less means that none is set.
    YGNodeStyleSetAspectRatio(_node, style.AspectRatio > 0 ? style.AspectRatio : YGUndefined);

    YGNodeStyleSetFlexDirection(_node, Directions[static_cast<int>(style.FlexDirection)]);
    YGNodeStyleSetFlexWrap(_node, Wraps[static_cast<int>(style.FlexWrap)]);
    YGNodeStyleSetFlexGrow(_node, style.FlexGrow);
    YGNodeStyleSetFlexShrink(_node, style.FlexShrink);
    YGNodeStyleSetAlignItems(_node, Alignments[static_cast<int>(style.AlignItems)]);
    YGNodeStyleSetAlignSelf(_node, Alignments[static_cast<int>(style.AlignSelf)]);
    YGNodeStyleSetAlignContent(_node, Alignments[static_cast<int>(style.AlignContent)]);
    YGNodeStyleSetJustifyContent(_node, Justifications[static_cast<int>(style.JustifyContent)]);
    YGNodeStyleSetGap(_node, YGGutterRow, style.RowGap);
    YGNodeStyleSetGap(_node, YGGutterColumn, style.ColumnGap);

    SetSide(_node, YGEdgeTop, style.Top, style.MarginTop, style.PaddingTop, style.BorderTopWidth);
    SetSide(_node, YGEdgeRight, style.Right, style.MarginRight, style.PaddingRight, style.BorderRightWidth);
    SetSide(_node, YGEdgeBottom, style.Bottom, style.MarginBottom, style.PaddingBottom, style.BorderBottomWidth);
    SetSide(_node, YGEdgeLeft, style.Left, style.MarginLeft, style.PaddingLeft, style.BorderLeftWidth);
}

// Yoga passes dirtiness up to the ancestors, which is why asking the root is enough.
bool LayoutNode::IsDirty() const
{
    return _isNewInPanel || YGNodeIsDirty(_node);
}

std::vector<GeometryChange> LayoutNode::Calculate(std::optional<Vec2> room)
{
    // Without a room both sides are undefined, and the root takes the size of its style or
    // content.
    YGNodeCalculateLayout(_node, room ? room->x : YGUndefined, room ? room->y : YGUndefined, YGDirectionLTR);
    std::vector<GeometryChange> changes;
    StoreBoxes(changes);
    return changes;
}

// The element must be in a panel. Yoga raises the new-layout flag but leaves lowering it to the
// caller; a node with neither flag is skipped along with its subtree.
void LayoutNode::StoreBoxes(std::vector<GeometryChange>& changes)
{
    if (!YGNodeGetHasNewLayout(_node) && !_isNewInPanel)
        return;
    YGNodeSetHasNewLayout(_node, false);
    auto& parts = _owner.Parts();
    const Rect old = _owner.Layout();
    const Rect box{OrZero(YGNodeLayoutGetLeft(_node)), OrZero(YGNodeLayoutGetTop(_node)),
                   OrZero(YGNodeLayoutGetWidth(_node)), OrZero(YGNodeLayoutGetHeight(_node))};
    // The exchange stands first so that it runs whatever the comparison would give, and the mark
    // is used up by one layout.
    if (std::exchange(_isNewInPanel, false) || box != old) {
        parts.SetLayout(box);
        parts.InvalidatePicture();
        // Listeners are only noted here with their old box, so no handler runs while the tree is
        // half stored.
        if (parts.Handlers.Handles(typeid(GeometryChangedEvent)))
            changes.push_back({&_owner, old});
    }
    ++_owner.GetPanel()->Work.LaidOut;
    for (Element* child : parts.Children())
        child->Parts().Node.StoreBoxes(changes);
}

// Takes the insets from the last layout, where percentages are already pixels, but the size from
// the caller. With 10 of border and padding on each side, a width of 100 leaves 80 starting at 10,
// and a width of 15 leaves 0 instead of -5.
Rect LayoutNode::ContentBox(Vec2 size) const
{
    const auto inset = [this](YGEdge edge) {
        return OrZero(YGNodeLayoutGetBorder(_node, edge) + YGNodeLayoutGetPadding(_node, edge));
    };
    const float left = inset(YGEdgeLeft);
    const float top = inset(YGEdgeTop);
    return {left, top, std::max(size.x - left - inset(YGEdgeRight), 0.0f),
            std::max(size.y - top - inset(YGEdgeBottom), 0.0f)};
}

} // namespace ViviruZI::Toolkit
