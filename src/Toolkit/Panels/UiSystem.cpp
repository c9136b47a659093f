/*
 * Ties the documents to the runtime: layout, end of frame, pointers, wheel, keys and text all
 * arrive through subscriptions made in `Awake`. Input is routed by the order that `Documents`
 * gives, front-most first, so that order decides who gets a key when several could take it.
 * `_borrower` and `_lender` carry state between events: a key press may move the focus into a
 * document that holds the keys, and each layout checks whether it can go back. Both are written
 * together, and `_borrower` is read only while `_lender` is set.
 */
#include "Toolkit/Panels/UiSystem.h"

#include "Engine/Input/Input.h"
#include "Engine/Runtime/Runtime.h"
#include "Engine/Scene/Node.h"
#include "Toolkit/Elements/ElementStore.h"
#include "Toolkit/Events/FocusController.h"
#include "Toolkit/Panels/Document.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

using namespace Engine;

constexpr float LinesPerNotch = 3;
Handle<UiSystem> current;

/// Tab past the last control of one document goes on to the next one's first.
void StepAcross(const std::vector<Document*>& documents, Document& from, bool backwards)
{
    // `from` must be in `documents`. A step that succeeds within `from` ends here; otherwise its
    // focus is cleared before the neighbour takes it, so that two documents do not hold the focus
    // at once.
    auto& focus = from.GetPanel().GetFocus();
    focus.DropIfStale();
    if (focus.Focused() ? focus.Step(backwards, false) : focus.Step(backwards))
        return;
    const auto at = std::ranges::find(documents, &from) - documents.begin();
    const auto count = static_cast<std::ptrdiff_t>(documents.size());
    focus.MoveTo(nullptr);
    // Adding `count - 1` steps back by one without a negative remainder: with 3 documents, going
    // backwards from 0 gives (0 + 2) % 3 = 2, and going forwards from 2 gives (2 + 1) % 3 = 0.
    documents[static_cast<std::size_t>((at + (backwards ? count - 1 : 1)) % count)]->GetPanel().GetFocus().Step(
        backwards);
}

} // namespace

std::shared_ptr<UiSystem> UiSystem::Acquire()
{
    // A new component on a node of its own is made only while the handle is empty, so later
    // callers share the same one.
    if (!current)
        current = Node::Create("UI System").Add<UiSystem>();
    return std::static_pointer_cast<UiSystem>(current->shared_from_this());
}

UiSystem* UiSystem::Find()
{
    return current.Get();
}

UiSystem::~UiSystem()
{
    ElementStore::Collect();
}

std::vector<Document*> UiSystem::Documents()
{
    std::vector<Document*> active;
    for (const auto& document : _documents) {
        if (document && document->IsActiveAndEnabled())
            active.push_back(document.Get());
    }
    // The tuple is compared from left to right and `greater` puts the largest first. Two screen
    // documents below the overlay queue with sorting orders 5 and 1 come out as 5, 1 even if the
    // second has the higher render queue. On a full tie the later created one is in front.
    std::ranges::sort(active, std::greater(), [](const Document* document) {
        return std::tuple(document->IsScreenSpace(), document->RenderQueue() >= RenderQueues::Overlay,
                          document->SortingOrder(), document->RenderQueue(), document->CreationOrder());
    });
    return active;
}

void UiSystem::Awake()
{
    auto& runtime = Runtime::Current();
    _subscriptions += runtime.OnLayout.Subscribe([this] {
        // By position, so that a document that a handler creates is laid out in the same frame.
        for (size_t next = 0; next < _documents.size(); ++next) {
            if (auto* document = _documents[next].Get(); document && document->IsActiveAndEnabled())
                document->UpdatePanel();
        }
        // Comes after all the panels are updated, so that the test whether the lender can take the
        // focus sees the state of this frame.
        GiveKeysBack();
    });
    _subscriptions += runtime.OnEndOfFrame.Subscribe([this] {
        // Empty handles are dropped here and not during layout, where erasing would shift the
        // positions that the loop counts by.
        std::erase_if(_documents, [](const auto& document) { return !document; });
        ElementStore::Collect();
    });

    auto& input = runtime.GetInput();
    _subscriptions += input.OnPointer.Subscribe([this](const PointerEvent& event) { OnPointer(event); });
    _subscriptions += input.OnWheel.Subscribe([this](const WheelEvent& event) { OnWheel(event); });
    _subscriptions += input.OnKey.Subscribe([this](const KeyEvent& event) { OnKey(event); });
    // Text goes only to a document that has the focus and is dropped without one; unlike keys, it
    // has no fallback.
    _subscriptions += input.OnText.Subscribe([this](const TextEvent& event) {
        if (auto* document = FocusedDocument())
            document->GetPanel().SendText(event.Text);
    });
}

void UiSystem::OnDestroy()
{
    // The handlers capture `this`, so they must be gone before the component is.
    _subscriptions.Clear();
}

// Hovering drives the mouse pointer alone. Any other phase cancels the mouse and goes to the
// finger with that id, which is created at its first event and reused afterwards. A lift is first
// passed on as an update that no longer presses, so the release happens at its position; a
// cancelled touch skips that update.
void UiSystem::OnPointer(const PointerEvent& event)
{
    const auto aim = PointerAim::AtScreen(event.Position);
    if (event.Phase == PointerPhase::Hover)
        return _mouse.Update(aim, false);

    _mouse.Cancel();
    auto& finger = _fingers.try_emplace(event.PointerId, event.PointerId, PointerKind::Touch).first->second;
    if (event.Phase != PointerPhase::Cancel)
        finger.Update(aim, event.Phase != PointerPhase::Up);
    // A finger that has lifted hovers over nothing.
    if (event.Phase == PointerPhase::Up || event.Phase == PointerPhase::Cancel)
        finger.Cancel();
}

void UiSystem::OnWheel(const WheelEvent& event)
{
    const auto aim = PointerAim::AtScreen(event.Position);
    const auto hit = PickAcrossDocuments(aim);
    // A wheel turn over no document is dropped. The delta is scaled to lines, so 2 notches send 6,
    // and the modifiers are read from the current input state.
    if (auto* document = hit ? Document::Of(hit->Target) : nullptr) {
        const auto& input = Input::Current();
        document->GetPanel().SendWheel(*aim.On(*document), event.Delta * LinesPerNotch,
                                       {input.IsKeyDown(Key::Shift), input.IsKeyDown(Key::Control)});
    }
}

void UiSystem::OnKey(const KeyEvent& event)
{
    if (!event.IsDown)
        return;
    auto* document = FocusedDocument();
    // On a flat screen the keys reach every document that has something to take them, the front-most first: the
    // player's controls, then the question in the scene. In a headset the keys steer the simulator instead.
    std::vector<Document*> reachable;
    for (Document* candidate : Documents())
        if (candidate->GetPanel().GetFocus().HasStops())
            reachable.push_back(candidate);
    // Screen documents sort first, so a front one that is not on the screen means that none in the
    // list is. A list that does start on the screen may still end with documents in the scene.
    if (reachable.empty() || !reachable.front()->IsScreenSpace())
        reachable.clear();
    // An open popup or sheet keeps them to itself.
    if (const auto scoped = std::ranges::find_if(
            reachable, [](Document* candidate) { return candidate->GetPanel().GetFocus().IsScoped(); });
        scoped != reachable.end())
        reachable = {*scoped};
    // The focus sits in a document that may not have the keys now, or nowhere, so the front-most
    // reachable one takes over. If that one is scoped, the element is remembered before
    // `MoveTo(nullptr)` clears it, so that it can get the focus back.
    if (!reachable.empty() && std::ranges::find(reachable, document) == reachable.end()) {
        if (document && reachable.front()->GetPanel().GetFocus().IsScoped()) {
            _borrower = Handle<Document>(*reachable.front());
            _lender = document->GetPanel().Focused();
        }
        if (document)
            document->GetPanel().GetFocus().MoveTo(nullptr);
        document = reachable.front();
    }
    // Nothing is focused and nothing has stops: the front-most screen document still receives the
    // key.
    if (!document) {
        if (const auto all = Documents(); !all.empty() && all.front()->IsScreenSpace())
            document = all.front();
    }
    if (!document)
        return;
    // With a single reachable document, Tab is sent like any other key and stays inside it.
    if (event.Code == Key::Tab && reachable.size() > 1)
        return StepAcross(reachable, *document, event.Shift);
    // Read before the key is sent, because handling it may move or clear the focus.
    const Ref<> pressed = document->GetPanel().Focused();
    document->GetPanel().SendKey(event.Code, {event.Shift, event.Control});
    // A key that opened a document of its own that holds the keys lends them to it, though what it pressed may hide.
    if (auto* scoped = ScopedDocument(); scoped && scoped != document && pressed) {
        _borrower = Handle<Document>(*scoped);
        _lender = pressed;
    }
}

Document* UiSystem::ScopedDocument()
{
    const auto all = Documents();
    const auto found = std::ranges::find_if(all, [](Document* candidate) {
        return candidate->IsScreenSpace() && candidate->GetPanel().GetFocus().IsScoped();
    });
    return found == all.end() ? nullptr : *found;
}

// Runs at each layout and waits in steps. While the borrower is active and scoped nothing happens;
// after that the lender is dropped if any active document has the focus, or focused as soon as it
// can take it. Until then it stays set and is tried again at the next layout.
void UiSystem::GiveKeysBack()
{
    if (!_lender)
        return;
    auto* borrower = _borrower.Get();
    if (borrower && borrower->IsActiveAndEnabled() && borrower->GetPanel().GetFocus().IsScoped())
        return;
    // Something else has taken the focus meanwhile; or what had it may still be hidden, and is waited for.
    if (FocusedDocument())
        _lender = nullptr;
    else if (auto* panel = _lender->GetPanel(); panel && panel->GetFocus().CanFocus(_lender))
        std::exchange(_lender, nullptr)->Focus();
}

// Looks at active documents only and returns the front-most if several have a focused element.
Document* UiSystem::FocusedDocument()
{
    const auto all = Documents();
    const auto found =
        std::ranges::find_if(all, [](Document* document) { return static_cast<bool>(document->GetPanel().Focused()); });
    return found == all.end() ? nullptr : *found;
}

} // namespace ViviruZI::Toolkit
