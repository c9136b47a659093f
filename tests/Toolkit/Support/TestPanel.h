#pragma once

#include "Core/Support/TestLoop.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Testing {

/// A panel of a fixed size with no window behind it, driven by frames and touches on the loop's clock.
class TestPanel {
public:
    explicit TestPanel(TestLoop& loop, Toolkit::Vec2 size = {800, 600});
    ~TestPanel();

    Toolkit::Ref<> Root() const { return _panel.Root(); }
    Toolkit::Panel& GetPanel() { return _panel; }

    /// Adds an element to the root and runs a frame.
    template <class T>
    Toolkit::Ref<T> Show(const Toolkit::Ref<T>& element)
    {
        Root()->Add(element);
        Frame();
        return element;
    }
    void AddStyles(std::string_view css);

    /// One frame in no time: waiting tasks, layout, scheduled items, and the end of unused elements.
    void Frame();
    /// Frames of 16 ms until exactly that much time has passed.
    void Advance(Duration duration);

    /// Touches go through picking, so a covered or disabled button does nothing. Each is followed by a frame.
    void Tap(const Toolkit::Ref<>& element);
    void Tap(std::string_view selector) { Tap(Root()->Get(selector)); }
    void TapAt(Toolkit::Vec2 position);
    void Press(Toolkit::Vec2 position);
    /// A drag while pressed, a hover otherwise.
    void MoveTo(Toolkit::Vec2 position);
    void Release();
    /// Presses, moves in ten steps of 16 ms and releases.
    void Drag(Toolkit::Vec2 from, Toolkit::Vec2 to);
    /// Touch by default; a ray does not drag scroll views by itself.
    void UsePointer(Toolkit::PointerKind kind) { _kind = kind; }

    void Type(const std::string& text);
    void PressKey(Engine::Key key, Toolkit::KeyModifiers modifiers = {});

private:
    void Send(Toolkit::PointerInput::Actions action, Toolkit::Vec2 position);

    TestLoop& _loop;
    Toolkit::Panel _panel;
    Toolkit::PointerKind _kind = Toolkit::PointerKind::Touch;
    Toolkit::Vec2 _position{0};
};

} // namespace ViviruZI::Testing
