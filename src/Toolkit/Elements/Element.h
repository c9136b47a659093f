#pragma once

#include "Core/Subscription.h"
#include "Core/Time/Clock.h"
#include "Toolkit/ComputedStyle.h"
#include "Toolkit/Elements/Ref.h"
#include "Toolkit/Elements/ScheduledItem.h"
#include "Toolkit/Events/Events.h"
#include "Toolkit/Geometry.h"
#include "Toolkit/Style/InlineStyle.h"

#include <any>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace ViviruZI::Toolkit {

class Manipulator;
class Painter;
class Panel;
class StyleSheet;
struct ElementParts;

/// Identifies a handler or a drawing step on its element.
using HandlerId = unsigned;

void AdoptElement(std::unique_ptr<Element> element);

/// Creates an element. It lives while it has a parent or an `Owned`; with neither it goes at the end of the frame.
template <class T = Element, class... Args>
Ref<T> Make(Args&&... args)
{
    auto element = std::make_unique<T>(std::forward<Args>(args)...);
    Ref<T> handle(element.get());
    AdoptElement(std::move(element));
    return handle;
}

/// A node of the UI tree: a styled flexbox container, and the base of every control. Create it with `Make` or `Add`.
class Element {
public:
    Element();
    virtual ~Element();
    Element(const Element&) = delete;
    Element& operator=(const Element&) = delete;

    /// The name under which selectors and templates know this kind of element.
    virtual std::string_view TypeName() const { return "Element"; }
    /// The words that a person reads on this element itself, not on its children: none but for text.
    virtual std::string_view OwnWords() const { return {}; }

    const std::string& Name() const { return _name; }
    void SetName(std::string_view name);

    const std::vector<std::string>& Classes() const { return _classes; }
    bool HasClass(std::string_view name) const;
    /// Takes one class, or several separated by spaces.
    void AddClass(std::string_view names);
    void RemoveClass(std::string_view name);
    void SetClass(std::string_view name, bool present);

    /// Whatever the application wants to keep with the element.
    std::any UserData;

    Ref<> Parent() const { return _parent; }
    /// A snapshot, so the tree may change while it is walked. The last child is drawn on top.
    std::vector<Ref<>> Children() const;
    std::size_t ChildCount() const { return _children.size(); }
    Ref<> ChildAt(std::size_t index) const { return _children.at(index); }
    /// True for the element itself and its descendants.
    bool Contains(const Ref<>& other) const;

    /// The element that receives what is added to this one: itself, or the content of a scroll view.
    virtual Ref<> Content() { return this; }

    /// Appends `child`, taking it from its previous parent.
    template <class T>
    Ref<T> Add(const Ref<T>& child)
    {
        Insert(Content()->ChildCount(), child);
        return child;
    }
    /// Creates a child and appends it.
    template <class T = Element, class... Args>
        requires std::constructible_from<T, Args...>
    Ref<T> Add(Args&&... args)
    {
        return Add(Make<T>(std::forward<Args>(args)...));
    }
    void Insert(std::size_t index, const Ref<>& child);
    /// Takes the element out of its parent. Unless it is owned or added again, it goes at the end of the frame.
    void Detach();
    /// Detaches every child.
    void Clear();
    void BringToFront();
    void SendToBack();
    /// Detaches the element and ends it and its subtree for good; owned descendants are only detached.
    void Destroy();

    /// The first match of a selector ("#name", ".class", "Label", ".card > Label") in this subtree, the element
    /// itself included; empty when there is none.
    template <class T = Element>
    Ref<T> Find(std::string_view selector)
    {
        const auto matches = Query(selector, &IsA<T>, 1);
        return matches.empty() ? nullptr : static_cast<T*>(matches.front());
    }
    /// As `Find`, for an element that must exist: throws `std::logic_error` naming the selector.
    template <class T = Element>
    Ref<T> Get(std::string_view selector)
    {
        const auto match = Find<T>(selector);
        if (!match) {
            ThrowMissing(selector);
        }
        return match;
    }
    template <class T = Element>
    std::vector<Ref<T>> FindAll(std::string_view selector = "*")
    {
        std::vector<Ref<T>> result;
        for (Element* match : Query(selector, &IsA<T>, static_cast<std::size_t>(-1))) {
            result.emplace_back(static_cast<T*>(match));
        }
        return result;
    }
    /// The nearest match among the element and its ancestors.
    Ref<> Closest(std::string_view selector);

    /// The panel that shows the tree; null while the element is in no tree or its document is inactive.
    Panel* GetPanel() const { return _panel; }
    bool IsAttached() const { return _panel != nullptr; }

    /// The inline values, which win over every sheet.
    InlineStyle& Style();
    /// The values in effect, running transitions included. Always up to date, also before the next frame.
    const ComputedStyle& Resolved() const;
    /// Applies a sheet to this subtree. Adding it twice, or adding none, does nothing.
    void AddStyleSheet(std::shared_ptr<const StyleSheet> sheet);
    /// The tests of the cascade try sheets in turn on one element.
    void RemoveStyleSheet(const std::shared_ptr<const StyleSheet>& sheet);
    /// Sets the inline display to flex or none.
    void SetDisplayed(bool displayed);
    /// False when the element or an ancestor has display none.
    bool IsDisplayed() const;

    /// A disabled subtree matches `:disabled` and gets no pointer, click or key events.
    void SetEnabled(bool enabled);
    /// False also when an ancestor is disabled.
    bool IsEnabled() const;

    /// The border box in the parent's coordinates as of the last layout pass; all zero before the first.
    const Rect& Layout() const { return _layout; }
    float Width() const { return _layout.Width; }
    float Height() const { return _layout.Height; }
    /// The box inside borders and padding, in the element's own coordinates.
    Rect ContentBox() const;
    /// The bounds in panel coordinates, with scrolling and transforms.
    Rect PanelBounds() const;
    /// A point of an element that is rotated in depth maps to the panel point straight behind or before it.
    Vec2 LocalToPanel(Vec2 local) const;
    Vec2 PanelToLocal(Vec2 point) const;
    /// Converts a point from this element's coordinates to those of another in the same tree.
    Vec2 LocalTo(const Ref<>& other, Vec2 local) const { return other->PanelToLocal(LocalToPanel(local)); }

    /// The pointer passes through an element that is not pickable; its children decide for themselves.
    bool IsPickable() const { return _isPickable; }
    void SetPickable(bool pickable);
    /// Override to narrow the shape that the pointer hits.
    virtual bool ContainsPoint(Vec2 local) const;

    bool IsFocusable() const { return _isFocusable; }
    void SetFocusable(bool focusable);
    /// Brings a descendant that the keys reached into sight; an element that scrolls overrides it.
    virtual void BringIntoView(const Ref<>& /*descendant*/) {}
    /// While a scope is shown, the keys reach only what lies inside the last one in the tree, such as an open popup.
    bool IsFocusScope() const { return _isFocusScope; }
    void SetFocusScope(bool scope);
    /// What Escape presses in the scope that holds the keys: a back or close button, or the backdrop of a popup.
    bool IsCancelControl() const { return _isCancelControl; }
    void SetCancelControl(bool cancel) { _isCancelControl = cancel; }
    /// Its focusable descendants are the entries of one list, such as the choices of a popup: the arrow keys move
    /// the focus from one to the next. It has the class "key-list", so that a list that scrolls leaves room inside its
    /// clip for the focus ring of the entries along its edges.
    bool IsKeyList() const { return _isKeyList; }
    void SetKeyList(bool list);
    /// Does nothing unless the element is focusable, enabled and attached.
    void Focus();
    void Blur();
    bool HasFocus() const;

    /// Sends the pointer's events here wherever it goes. Taking a pointer in mid-press cancels its click.
    void CapturePointer(int pointerId);
    void ReleasePointer(int pointerId);
    bool HasPointerCapture(int pointerId) const;

    /// Handles an event for the life of the element. The handler takes `E&` or nothing.
    template <class E, class Handler>
    HandlerId On(Handler handler, Phase phase = Phase::Bubble)
    {
        return AddHandler(typeid(E), phase, [handler = std::move(handler)](UiEvent& event) mutable {
            if constexpr (std::is_invocable_v<Handler&, E&>) {
                handler(static_cast<E&>(event));
            } else {
                handler();
            }
        });
    }
    /// As `On`, for an element that may outlive the listener.
    template <class E, class Handler>
    [[nodiscard]] Subscription Listen(Handler handler, Phase phase = Phase::Bubble)
    {
        return SubscriptionFor(On<E>(std::move(handler), phase));
    }
    /// Removes a handler or a drawing step.
    void Off(HandlerId id);
    /// Dispatches an event to this element at once. What a handler throws reaches the caller.
    void Send(UiEvent& event);
    void Send(UiEvent&& event) { Send(event); }

    /// Creates a manipulator that lives as long as the element.
    template <class M, class... Args>
    std::shared_ptr<M> AddManipulator(Args&&... args)
    {
        auto manipulator = std::make_shared<M>(std::forward<Args>(args)...);
        AttachManipulator(manipulator);
        return manipulator;
    }
    /// True when the element has a `Clickable`, as every button does.
    bool IsClickable() const;

    /// Scheduled work runs after the frame's layout, waits while the element is detached and ends with the element.
    ScheduledItem NextTick(std::function<void()> action) { return After({}, std::move(action)); }
    ScheduledItem After(std::chrono::milliseconds delay, std::function<void()> action);
    /// Runs at the next tick and then at every interval. An action that returns a bool stops with false.
    template <class Action>
    ScheduledItem Every(std::chrono::milliseconds interval, Action action)
    {
        return Schedule({}, interval, [action = std::move(action)]() mutable {
            if constexpr (std::is_void_v<std::invoke_result_t<Action&>>) {
                return action(), true;
            } else {
                return action();
            }
        });
    }

    /// Adds a drawing step over the background and under the children. Its result is kept until the element's size
    /// or look changes or `Repaint` is called.
    HandlerId AddDrawing(std::function<void(Painter&)> draw);
    void Repaint();

    const std::shared_ptr<ElementLife>& Life() const { return _life; }
    /// The toolkit's own state of the element.
    ElementParts& Parts() const { return *_parts; }

protected:
    /// Adds a child to the element itself, whatever `Content` says.
    void InsertOwnChild(std::size_t index, const Ref<>& child);

private:
    friend struct ElementParts;

    template <class T>
    static bool IsA(const Element& element)
    {
        return dynamic_cast<const T*>(&element) != nullptr;
    }

    std::vector<Element*> Query(std::string_view selector, bool (*accepts)(const Element&), std::size_t limit);
    [[noreturn]] void ThrowMissing(std::string_view selector) const;
    HandlerId AddHandler(const std::type_info& type, Phase phase, std::function<void(UiEvent&)> handler);
    Subscription SubscriptionFor(HandlerId id);
    void AttachManipulator(const std::shared_ptr<Manipulator>& manipulator);
    ScheduledItem Schedule(std::chrono::milliseconds delay, std::chrono::milliseconds interval,
                           std::function<bool()> action);
    void Unlink();
    void SetPanel(Panel* panel);

    std::shared_ptr<ElementLife> _life;
    std::string _name;
    std::vector<std::string> _classes;
    Element* _parent = nullptr;
    std::vector<Element*> _children;
    Panel* _panel = nullptr;
    Rect _layout;
    bool _isEnabled = true;
    bool _isPickable = true;
    bool _isFocusable = false;
    bool _isFocusScope = false;
    bool _isCancelControl = false;
    bool _isKeyList = false;
    std::unique_ptr<ElementParts> _parts;
};

} // namespace ViviruZI::Toolkit
