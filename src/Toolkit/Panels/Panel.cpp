/*
 * Runs one element tree through its frames and keeps its triangles up to date. Update steps the
 * transitions, settles styles and layout, ticks the scheduler and settles again; Paint later
 * rebuilds the draw list if something has marked it stale. Pointer input goes to the tracker,
 * while keys and text go to the focused element. SetActive attaches or detaches the root, and
 * while it is detached layout, picking and pointer input do nothing.
 */
#include "Toolkit/Panels/Panel.h"

#include "Core/ScopeExit.h"
#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Elements/Scheduler.h"
#include "Toolkit/Events/FocusController.h"
#include "Toolkit/Events/Guarded.h"
#include "Toolkit/Events/Picker.h"
#include "Toolkit/Events/PointerTracker.h"
#include "Toolkit/Paint/DrawList.h"
#include "Toolkit/Paint/TreePainter.h"
#include "Toolkit/Text/GlyphAtlas.h"

namespace ViviruZI::Toolkit {
namespace {

/// Handlers that keep changing the layout get the rest of their turns in later frames.
constexpr int MaxLayoutPasses = 16;

} // namespace

// Members are built in the order of their declaration, where `_root` stands last. It therefore
// also goes first on destruction, while the scheduler, focus and pointers still exist.
Panel::Panel(Document* document)
    : _document(document),
      _scheduler(std::make_unique<Scheduler>()),
      _focus(std::make_unique<FocusController>(*this)),
      _pointers(std::make_unique<PointerTracker>(*this)),
      _drawList(std::make_unique<DrawList>()),
      _root(Make().Unpickable())
{
    SetActive(true);
}

Panel::~Panel() = default;

bool Panel::IsRunning() const
{
    return _root && _root->IsAttached();
}

void Panel::SetActive(bool active)
{
    if (!_root)
        return;
    _root->Parts().SetPanel(active ? this : nullptr);
    _drawList->PaintedFor.reset();
    _needsPaint = true;
    // The root is already detached here, so handlers that run while the pointers leave and the
    // focus moves off find the panel not running.
    if (!active) {
        _pointers->ExitAll();
        _focus->MoveTo(nullptr);
    }
}

void Panel::SetSize(std::optional<Vec2> size)
{
    // Only a real change marks anything, so a caller can pass the same size every frame at no
    // cost.
    if (std::exchange(_size, size) != size)
        _sizeChanged = _needsPaint = true;
}

void Panel::SetPixelScale(float scale, bool isOnGrid)
{
    // Neither value touches `_sizeChanged`: they alter how finely the tree is drawn, not its
    // layout in panel pixels.
    _needsPaint |= std::exchange(_isOnGrid, isOnGrid) != isOnGrid;
    if (std::exchange(_pixelScale, scale) != scale)
        _needsPaint = true;
}

void Panel::Update()
{
    AdvanceTransitions();
    _pointers->DropStaleCaptures();
    _focus->DropIfStale();
    UpdateLayout();
    _scheduler->Tick();
    // Takes in what the scheduled items have just changed, so that it shows in this frame. The
    // focus is revealed after it because that needs the final geometry.
    UpdateLayout();
    _focus->RevealAfterLayout();
}

void Panel::AdvanceTransitions()
{
    // The list is swapped out first, so an element that calls Animate while it is being stepped
    // lands in the new list, for the next frame, and does not disturb this loop. Elements that are
    // gone or now belong to another panel are passed over.
    for (const auto& element : std::exchange(_animated, {}))
        if (element && element->GetPanel() == this)
            element->Parts().Style.StepTransitions();
}

bool Panel::NeedsLayout() const
{
    return IsRunning() && (_sizeChanged || _root->Parts().Style.IsSubtreeStale() || _root->Parts().Node.IsDirty());
}

void Panel::UpdateLayout()
{
    // A geometry handler may call this again from inside the loop. That call returns at once, and
    // the running loop picks up its changes in the next pass.
    if (std::exchange(_isLayingOut, true))
        return;
    const ScopeExit done([this] { _isLayingOut = false; });
    for (int pass = 0; pass < MaxLayoutPasses && NeedsLayout(); ++pass) {
        _root->Parts().Style.RefreshSubtree();
        // Refreshed styles may turn out to leave the layout as it was, and then there is nothing
        // to calculate.
        if (!NeedsLayout())
            break;
        // Cleared before the events go out, so that a SetSize from a handler brings another pass.
        _sizeChanged = false;
        for (const auto& [target, old] : _root->Parts().Node.Calculate(_size)) {
            // An earlier handler in this same round may have removed the element or moved it to
            // another panel.
            if (!target || target->GetPanel() != this)
                continue;
            GeometryChangedEvent event;
            event.Old = old;
            event.New = target->Layout();
            Deliver(target, std::move(event));
        }
    }
    // Counts calls that found nothing to do too, and those that ran out of passes.
    ++_settledCount;
}

bool Panel::IsAtRest(const Ref<>& element) const
{
    // Goes all the way up, because a moving ancestor carries the element along.
    for (const Element* step = element.Get(); step; step = step->Parts().Parent())
        if (step->Parts().Style.IsTransitioning())
            return false;
    return !NeedsLayout();
}

Ref<> Panel::Pick(Vec2 position) const
{
    const auto hit = IsRunning() ? PickElement(*_root, AimAt(position)) : std::nullopt;
    return hit ? hit->Target : nullptr;
}

void Panel::SendPointer(const PointerInput& input)
{
    if (IsRunning())
        _pointers->Handle(input);
}

void Panel::SendWheel(const Ray& aim, Vec2 lines, KeyModifiers modifiers)
{
    if (IsRunning())
        _pointers->HandleWheel(aim, lines, modifiers);
}

void Panel::SendKey(Engine::Key key, KeyModifiers modifiers)
{
    _focus->DropIfStale();
    // Kept for the whole key press: if the handler moves the focus, Enter and Space still act on
    // the element that got the key.
    const auto focused = Focused();
    KeyDownEvent event;
    event.Key = key;
    event.Modifiers = modifiers;
    if (focused)
        Guarded([&] { focused->Send(event); });
    // A handler that stops the event also suppresses the default actions below, and one that shuts
    // the panel down leaves nothing to act on.
    if (event.IsStopped || !IsRunning())
        return;
    if (key == Engine::Key::Tab) {
        _focus->Step(modifiers.Shift);
    } else if (key == Engine::Key::Enter || key == Engine::Key::Space) {
        // Space presses buttons, toggles and checks as Enter does; a field that takes text keeps it.
        Deliver(focused, SubmitEvent{});
        Deliver(focused, ClickEvent{});
    } else if (key == Engine::Key::Up || key == Engine::Key::Left) {
        _focus->StepInList(true);
    } else if (key == Engine::Key::Down || key == Engine::Key::Right) {
        _focus->StepInList(false);
    } else if (key == Engine::Key::Escape) {
        // As the back button would: the front-most popup, sheet or screen backs out.
        Deliver(_focus->CancelControl(), ClickEvent{});
    }
}

void Panel::SendText(const std::string& text)
{
    _focus->DropIfStale();
    TextInputEvent event;
    event.Text = text;
    Deliver(Focused(), std::move(event));
}

Ref<> Panel::Focused() const
{
    return _focus->Focused();
}

std::vector<PointerCapture> Panel::Captures() const
{
    return _pointers->Captures();
}

const DrawList& Panel::Paint()
{
    GlyphAtlas::Shared().EmptyIfFull();
    // The flag is cleared before painting, so an InvalidatePicture that arrives meanwhile counts
    // for the next call. The atlas is emptied ahead of this, and not between the glyphs of a list.
    if (!std::exchange(_needsPaint, false) && !_drawList->IsOutdated())
        return *_drawList;
    if (IsRunning())
        TreePainter(*_drawList, {{_pixelScale, _isOnGrid}, _isOnGrid ? _size : std::nullopt}).Paint(*_root);
    else
        _drawList->Reset();
    ++Work.DrawListsBuilt;
    return *_drawList;
}

} // namespace ViviruZI::Toolkit
