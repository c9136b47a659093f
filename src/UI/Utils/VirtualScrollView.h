#pragma once

#include "Core/Event.h"
#include "UI/Utils/ScrollPaging.h"
#include "UI/ViewTypes.h"

#include <any>
#include <deque>
#include <map>
#include <optional>
#include <vector>

namespace ViviruZI::UI {

struct VirtualItem {
    std::string TypeId;
    /// Handed to the type's bind and height functions.
    std::any Data;
};

/// A vertical list of any length in which only the visible items, and a viewport of them either way, are elements.
/// Elements are pooled by type and bound anew as the list scrolls. Each must lay out at exactly the height of its
/// item, margins included.
class VirtualScrollView {
public:
    using MakeFunction = std::function<Ref<>()>;
    using BindFunction = std::function<void(const Ref<>&, const std::any&)>;
    using UnbindFunction = std::function<void(const Ref<>&)>;
    using HeightFunction = std::function<float(const std::any&)>;

    VirtualScrollView();
    VirtualScrollView(const VirtualScrollView&) = delete;
    VirtualScrollView& operator=(const VirtualScrollView&) = delete;

    /// Add it to a container that bounds its height.
    Ref<ScrollView> Root() const { return _scrollView; }

    /// Registering an id again drops its pooled elements. `bind` and `unbind` may be empty.
    void RegisterItemType(const std::string& typeId, float height, MakeFunction make, BindFunction bind = {},
                          UnbindFunction unbind = {});
    void RegisterItemType(const std::string& typeId, HeightFunction height, MakeFunction make, BindFunction bind = {},
                          UnbindFunction unbind = {});

    /// Throws `std::out_of_range` for a type that is not registered.
    void SetItems(std::vector<VirtualItem> items);
    /// The tests read the items back.
    const std::vector<VirtualItem>& Items() const { return _items; }
    std::size_t ItemCount() const { return _items.size(); }
    /// The bound elements, from the top down.
    /// The tests read which rows are bound.
    std::vector<Ref<>> ActiveElements() const { return _content->Children(); }

    /// Measures the viewport again. Items that stay in the window are not bound again.
    void ForceRefresh();

    /// The scrolling benchmark measures its sweep by it.
    float ViewportHeight() const { return _viewportHeight; }
    float TotalHeight() const { return _rows.empty() ? 0 : _rows.back().Bottom(); }
    float ScrollPosition() const { return _scrollView->Offset(); }
    /// Waits, if need be, until the list has items and a viewport.
    void SetScrollPosition(float offset);
    /// Down for a direction above 0, otherwise up.
    void ScrollByPage(float direction);
    void ScrollToTop();

    Event<float> OnScrollChanged;

private:
    struct ItemType {
        HeightFunction Height;
        MakeFunction Make;
        BindFunction Bind;
        UnbindFunction Unbind;
        std::vector<Owned<>> Pool;
    };

    float MaxScroll() const;
    void OnGeometryChanged();
    void UpdateVisibleRange();
    void BindRange(std::size_t first, std::size_t end);
    Owned<> Bind(std::size_t index, std::size_t childIndex);
    void Recycle(std::size_t index, Owned<> element);

    Owned<ScrollView> _scrollView;
    Ref<> _spacerTop;
    Ref<> _content;
    Ref<> _spacerBottom;

    std::map<std::string, ItemType> _types;
    std::vector<VirtualItem> _items;
    std::vector<ScrollPaging::RowSpan> _rows;
    /// The elements of the items from `_firstActive` on.
    std::deque<Owned<>> _active;
    std::size_t _firstActive = 0;
    float _viewportHeight = 0;
    std::optional<float> _pendingScrollPosition;
    ScheduledItem _pendingJump;
};

} // namespace ViviruZI::UI
