#pragma once

#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/HandlerList.h"
#include "Toolkit/Layout/LayoutNode.h"
#include "Toolkit/Paint/ElementMeshes.h"
#include "Toolkit/Paint/PaintedBatches.h"
#include "Toolkit/Style/ElementStyle.h"
#include "Toolkit/Text/TextContent.h"

#include <memory>
#include <vector>

namespace ViviruZI::Toolkit {

/// What each stage of the toolkit keeps for an element, and the plain pointers by which the stages walk the tree.
struct ElementParts {
    explicit ElementParts(Element& owner) : Owner(owner), Inline(owner), Style(owner), Node(owner) {}

    Element* Parent() const { return Owner._parent; }
    const std::vector<Element*>& Children() const { return Owner._children; }
    void SetLayout(const Rect& layout) { Owner._layout = layout; }
    void SetPanel(Panel* panel) { Owner.SetPanel(panel); }

    /// Moves the element as scrolling does, without touching its style or layout.
    void SetShift(Vec2 shift);
    void OnStyleChanged(unsigned effects);
    void OnTextChanged();
    /// Has the panel drawn again, unless the element lies in a part that is not displayed.
    void InvalidatePicture();
    /// The same, for a change of the element's place alone, which need not place its triangles again.
    void InvalidatePlace();
    /// Has the panel drawn again once the element has stopped moving.
    void AwaitRest();

    Element& Owner;
    InlineStyle Inline;
    ElementStyle Style;
    LayoutNode Node;
    HandlerList Handlers;
    ElementMeshes Meshes;
    PaintedBatches Painted;
    /// Only labels have one.
    std::unique_ptr<TextContent> Text;
    std::vector<std::shared_ptr<Manipulator>> Manipulators;
    std::vector<std::shared_ptr<ScheduledWork>> Scheduled;
    Vec2 Shift{0};
    HandlerId LastHandlerId = 0;

private:
    void MarkForPainting(bool& mark);
};

} // namespace ViviruZI::Toolkit
