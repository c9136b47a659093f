#pragma once

#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/PointerInput.h"

#include <map>
#include <optional>
#include <vector>

namespace ViviruZI::Toolkit {

/// Follows the pointers over one panel: what each hovers and presses and who has captured it. It turns their input
/// into events.
class PointerTracker {
public:
    explicit PointerTracker(Panel& panel) : _panel(panel) {}

    void Handle(const PointerInput& input);
    void HandleWheel(const Ray& aim, Vec2 lines, KeyModifiers modifiers);
    /// Makes every pointer leave.
    void ExitAll();

    /// Lets a press go on, as a drag perhaps, but not end in a click.
    void WithholdClick(int pointerId);

    Ref<> CaptorOf(int pointerId) const;
    /// An empty handle releases the pointer.
    void SetCaptor(int pointerId, const Ref<>& captor);
    std::vector<PointerCapture> Captures() const;
    /// Takes pointers from captors that have left the panel.
    void DropStaleCaptures();

private:
    /// An element and its ancestors, the deepest first.
    using Chain = std::vector<Ref<>>;

    struct State {
        int Id = 0;
        PointerKind Kind = PointerKind::Touch;
        Vec2 Position{0};
        Chain Hovered;
        /// Empty when the press can no longer become a click.
        Chain Pressed;
        Ref<> Captor;
        bool IsDown = false;
        bool IsGoingDown = false;
    };

    void Press(State& pointer, const Ref<>& under);
    void Release(State& pointer, const Ref<>& under);
    void Exit(State& pointer);
    void Hover(State& pointer, const Ref<>& under);
    Chain SetChain(State& pointer, Chain State::* chain, const Ref<>& deepest, unsigned state);
    Ref<> Receiver(const State& pointer, const Ref<>& under) const;
    template <class E>
    static E EventOf(const State& pointer);

    Panel& _panel;
    /// Entries are never removed, so handlers cannot invalidate the one in use.
    std::map<int, State> _pointers;
};

} // namespace ViviruZI::Toolkit
