#pragma once

#include "Toolkit/Elements/Element.h"
#include "Toolkit/Events/PointerInput.h"

#include <memory>
#include <optional>

namespace ViviruZI::Toolkit {

class Document;
class FocusController;
class PointerTracker;
class Scheduler;
struct DrawList;

/// How many elements each stage has worked on so far.
struct PanelWork {
    long Styled = 0;
    long LaidOut = 0;
    long Meshed = 0;
    long DrawListsBuilt = 0;

    bool operator==(const PanelWork&) const = default;
};

/// Runs one tree: its styles, layout, scheduler, pointers and focus. It needs neither a scene nor graphics; a
/// `Document` places it and feeds it.
class Panel {
public:
    explicit Panel(Document* document = nullptr);
    Panel(const Panel&) = delete;
    Panel& operator=(const Panel&) = delete;
    ~Panel();

    Ref<> Root() const { return _root; }
    /// Null for a panel that stands alone.
    Document* GetDocument() const { return _document; }

    /// An inactive panel keeps its tree, which counts as detached.
    void SetActive(bool active);

    /// The room for the root; without any it fits its content.
    void SetSize(std::optional<Vec2> size);
    std::optional<Vec2> Size() const { return _size; }
    /// Display pixels to a panel pixel. On the screen, edges and glyphs are fitted to their grid; in the world it is an
    /// estimate that decides how finely they are drawn.
    void SetPixelScale(float scale, bool isOnGrid = true);
    float PixelScale() const { return _pixelScale; }

    /// One frame: transitions, layout, scheduled items, and layout again.
    void Update();
    /// Brings styles and layout up to date now, geometry events included.
    void UpdateLayout();
    /// No transition is running on the element or above it, and no layout is outstanding.
    bool IsAtRest(const Ref<>& element) const;

    /// The topmost element that a pointer would hit.
    /// The tests ask it what a pointer would hit; a pointer itself goes through `SendPointer`.
    Ref<> Pick(Vec2 position) const;

    void SendPointer(const PointerInput& input);
    void SendWheel(const Ray& aim, Vec2 lines, KeyModifiers modifiers = {});
    void SendKey(Engine::Key key, KeyModifiers modifiers = {});
    void SendText(const std::string& text);

    Ref<> Focused() const;
    std::vector<PointerCapture> Captures() const;

    bool NeedsPaint() const { return _needsPaint; }
    /// The triangles of the whole tree, rebuilt only after a change.
    const DrawList& Paint();

    PanelWork Work;

    // For the toolkit's elements.
    Scheduler& GetScheduler() const { return *_scheduler; }
    PointerTracker& Pointers() const { return *_pointers; }
    FocusController& GetFocus() const { return *_focus; }
    void InvalidatePicture() { _needsPaint = true; }
    void Animate(Element& element) { _animated.emplace_back(&element); }
    /// Counts completed layouts. An element transitions only once one has passed since it was attached.
    long SettledCount() const { return _settledCount; }

private:
    bool IsRunning() const;
    bool NeedsLayout() const;
    void AdvanceTransitions();

    Document* _document;
    std::unique_ptr<Scheduler> _scheduler;
    std::unique_ptr<FocusController> _focus;
    std::unique_ptr<PointerTracker> _pointers;
    std::unique_ptr<DrawList> _drawList;
    std::vector<Ref<>> _animated;
    std::optional<Vec2> _size;
    float _pixelScale = 1;
    bool _isOnGrid = false;
    long _settledCount = 0;
    bool _sizeChanged = true;
    bool _needsPaint = true;
    bool _isLayingOut = false;
    Owned<> _root;
};

} // namespace ViviruZI::Toolkit
