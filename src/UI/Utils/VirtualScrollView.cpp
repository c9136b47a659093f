/*
 * Shows a list of any length through a few elements: two spacers stand in for the rows outside the
 * window, and the bound elements sit between them. New items, scrolling and a new viewport height
 * all lead to UpdateVisibleRange, which works out the window and has BindRange move elements
 * between the pools and the content. An item type must be registered before items that name it are
 * set. Until a viewport height has been measured nothing is bound, and a requested scroll position
 * waits.
 */
#include "UI/Utils/VirtualScrollView.h"

#include "Core/Log.h"
#include "UI/LogCategories.h"
#include "UI/Utils/DragScrollManipulator.h"
#include "UI/Utils/FormFactor.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::UI {

using ScrollPaging::RowSpan;

VirtualScrollView::VirtualScrollView() : _scrollView(Make<ScrollView>())
{
    _scrollView->SetScrollbarVisible(false);
    // Growing from a basis of 0 takes the height from the container. A height taken from the
    // content could make the viewport as tall as the list, and every row would be bound.
    _scrollView->Style().SetFlexGrow(1).SetFlexBasis(0).SetBackgroundColor(Engine::Colors::White);
    if (CurrentFormFactor() == FormFactor::VR) {
        // Rows run on under the frame's shades; the frame clips them.
        _scrollView->Viewport()->Style().SetOverflow(Toolkit::Overflow::Visible);
        _scrollView->AddClass("vr-pick-clip");
        _scrollView->AddManipulator<DragScrollManipulator>();
    }

    _spacerTop = _scrollView->Add().WithName("virtual-spacer-top").Unpickable();
    _content = _scrollView->Add().WithName("virtual-content");
    _spacerBottom = _scrollView->Add().WithName("virtual-spacer-bottom").Unpickable();
    // If they could shrink, flex layout might squeeze the three parts to fit the viewport, and
    // their heights would no longer match the rows.
    for (const Ref<>& part : {_spacerTop, _content, _spacerBottom})
        part->Style().SetFlexShrink(0);

    // Both handlers capture this, so the view must stay at one address; the deleted copy
    // operations see to that.
    _scrollView->On<GeometryChangedEvent>([this] { OnGeometryChanged(); });
    _scrollView->OnScroll([this](float offset) {
        UpdateVisibleRange();
        OnScrollChanged.Raise(offset);
    });
}

void VirtualScrollView::RegisterItemType(const std::string& typeId, float height, MakeFunction make, BindFunction bind,
                                         UnbindFunction unbind)
{
    RegisterItemType(
        typeId, [height](const std::any&) { return height; }, std::move(make), std::move(bind), std::move(unbind));
}

void VirtualScrollView::RegisterItemType(const std::string& typeId, HeightFunction height, MakeFunction make,
                                         BindFunction bind, UnbindFunction unbind)
{
    _types[typeId] = {std::move(height), std::move(make), std::move(bind), std::move(unbind)};
}

void VirtualScrollView::SetItems(std::vector<VirtualItem> items)
{
    Log::Info(Logs::Plain, "SetItems called with {} items, viewportHeight={}", items.size(), _viewportHeight);

    std::vector<RowSpan> rows;
    rows.reserve(items.size());
    // Each row starts where the one before it ends: heights of 40, 60 and 50 give tops of 0, 40
    // and 100. An unregistered type throws here, while the old list is still whole.
    for (const VirtualItem& item : items)
        rows.push_back({rows.empty() ? 0 : rows.back().Bottom(), _types.at(item.TypeId).Height(item.Data)});

    // Must come before the new items are stored, because Recycle finds each element's type through
    // the old list. It also empties the window, so the update below binds again even if the
    // indices come out the same.
    BindRange(0, 0);
    _items = std::move(items);
    _rows = std::move(rows);
    UpdateVisibleRange();
}

void VirtualScrollView::ForceRefresh()
{
    // Without a height from layout the last measurement stays in force.
    if (_scrollView->Height() > 0)
        _viewportHeight = _scrollView->Height();
    UpdateVisibleRange();
}

void VirtualScrollView::SetScrollPosition(float offset)
{
    // The latest request wins: a scheduled jump or a waiting position would otherwise override
    // this one later.
    _pendingJump.Cancel();
    _pendingScrollPosition.reset();
    if (_viewportHeight > 0 && !_items.empty())
        _scrollView->SetOffset(offset);
    else
        _pendingScrollPosition = offset;
}

void VirtualScrollView::ScrollByPage(float direction)
{
    if (_items.empty() || _viewportHeight <= 0)
        return;
    ScrollPaging::AnimateScrollTo(
        _scrollView, ScrollPaging::SnapScrollTarget(_rows, ScrollPosition(), _viewportHeight, MaxScroll(), direction));
}

void VirtualScrollView::ScrollToTop()
{
    if (_viewportHeight > 0)
        ScrollPaging::AnimateScrollTo(_scrollView, 0);
    else
        SetScrollPosition(0);
}

float VirtualScrollView::MaxScroll() const
{
    return std::max(0.0f, TotalHeight() - _viewportHeight);
}

void VirtualScrollView::OnGeometryChanged()
{
    if (std::abs(_scrollView->Height() - _viewportHeight) > 1)
        ForceRefresh();
}

void VirtualScrollView::UpdateVisibleRange()
{
    if (_items.empty()) {
        _spacerTop->Style().SetHeight(0);
        _spacerBottom->Style().SetHeight(0);
        return;
    }
    if (_viewportHeight <= 0)
        return;

    // The scroll view clamps its own offset only after the next layout.
    const float offset = std::min(ScrollPosition(), MaxScroll());
    // The window reaches one viewport beyond the visible part on either side. A viewport of 600 at
    // offset 1000 covers 400 to 2200.
    const float top = std::max(0.0f, offset - _viewportHeight);
    const float bottom = offset + 2 * _viewportHeight;
    // A binary search for the number of leading rows that satisfy the predicate. It relies on the
    // rows being sorted from the top down.
    const auto countWhile = [this](auto predicate) {
        return static_cast<std::size_t>(std::ranges::partition_point(_rows, predicate) - _rows.begin());
    };
    // In a long list of rows 100 high, the window from 400 to 2200 gives first 4, as row 3 ends at
    // 400, and end 22, as row 22 starts at 2200. The outer min and max keep at least one row in
    // the range, so the row lookups below stay within bounds.
    const std::size_t first = std::min(countWhile([&](RowSpan row) { return row.Bottom() <= top; }), _rows.size() - 1);
    const std::size_t end = std::max(countWhile([&](RowSpan row) { return row.Top < bottom; }), first + 1);

    if (first != _firstActive || end != _firstActive + _active.size()) {
        BindRange(first, end);
        // Together the spacers make up the height of the unbound rows, so the bound ones stay at
        // their true offsets and the scroll length does not change.
        _spacerTop->Style().SetHeight(_rows[first].Top);
        _spacerBottom->Style().SetHeight(TotalHeight() - _rows[end - 1].Bottom());
    }

    // The exchange clears the waiting position, so it is applied once. The jump runs a tick after
    // the spacers got their heights, and its handle lets SetScrollPosition cancel it.
    if (const auto position = std::exchange(_pendingScrollPosition, std::nullopt))
        _pendingJump = _scrollView->NextTick([this, position] { _scrollView->SetOffset(*position); });
}

/// Recycles before it binds, so that an item that enters takes the element of one that just left. The elements that
/// stay are not touched, which spares them styling and layout.
void VirtualScrollView::BindRange(std::size_t first, std::size_t end)
{
    for (; !_active.empty() && _firstActive < first; _active.pop_front())
        Recycle(_firstActive++, std::move(_active.front()));
    for (; !_active.empty() && _firstActive + _active.size() > end; _active.pop_back())
        Recycle(_firstActive + _active.size() - 1, std::move(_active.back()));

    // Nothing overlaps, so the window starts afresh. Going from rows 4 to 21 to rows 30 to 47
    // recycles all 18 and then binds 18 from index 30.
    if (_active.empty())
        _firstActive = first;
    // Going upwards one item at a time, each insertion at child 0 keeps the children in item
    // order.
    while (_firstActive > first)
        _active.push_front(Bind(--_firstActive, 0));
    while (_firstActive + _active.size() < end)
        _active.push_back(Bind(_firstActive + _active.size(), _active.size()));
}

// Makes an element only when the type's pool is empty. The caller must put the result at the
// matching end of the active elements, whose order has to equal that of the content's children.
Owned<> VirtualScrollView::Bind(std::size_t index, std::size_t childIndex)
{
    const VirtualItem& item = _items[index];
    ItemType& type = _types.at(item.TypeId);
    if (type.Pool.empty())
        type.Pool.emplace_back(type.Make());
    Owned<> element = std::move(type.Pool.back());
    type.Pool.pop_back();

    _content->Insert(childIndex, element);
    if (type.Bind)
        type.Bind(element, item.Data);
    return element;
}

// The unbind function runs while the element is still in the content; only then is it detached and
// pooled.
void VirtualScrollView::Recycle(std::size_t index, Owned<> element)
{
    ItemType& type = _types.at(_items[index].TypeId);
    if (type.Unbind)
        type.Unbind(element);
    element->Detach();
    type.Pool.push_back(std::move(element));
}

} // namespace ViviruZI::UI
