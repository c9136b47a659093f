#pragma once

#include "Toolkit/ComputedStyle.h"
#include "Toolkit/Elements/Ref.h"

#include <optional>
#include <vector>

struct YGNode;

namespace ViviruZI::Toolkit {

struct GeometryChange {
    Ref<> Target;
    Rect Old;
};

/// An element's node in Yoga's tree.
class LayoutNode {
public:
    explicit LayoutNode(Element& owner);
    LayoutNode(const LayoutNode&) = delete;
    LayoutNode& operator=(const LayoutNode&) = delete;
    ~LayoutNode();

    void InsertChild(LayoutNode& child, std::size_t index);
    void RemoveChild(LayoutNode& child);
    void Apply(const ComputedStyle& style);

    /// The element's text has changed, or it has gained one.
    void Remeasure();
    /// The next layout is reported as a change, whatever it gives.
    void OnPanelChanged() { _isNewInPanel = true; }

    /// Of a root: whether anything in the tree waits for layout.
    bool IsDirty() const;
    /// Of a root: lays the tree out, stores the boxes and lists the elements that listen for a change of theirs.
    std::vector<GeometryChange> Calculate(std::optional<Vec2> room);

    /// What borders and padding leave of a box of this size.
    Rect ContentBox(Vec2 size) const;

private:
    void StoreBoxes(std::vector<GeometryChange>& changes);

    Element& _owner;
    YGNode* _node;
    bool _isNewInPanel = true;
};

} // namespace ViviruZI::Toolkit
