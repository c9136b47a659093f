/*
 * Drives a panel from a test, frame by frame, with touches, keys and text. Pointer calls end in
 * Send, which records the position and runs a frame; Release sends the recorded position again, so
 * a touch lifts where it was last pressed or moved.
 */
#include "Toolkit/Support/TestPanel.h"

#include "Toolkit/Elements/ElementStore.h"

#include <algorithm>

namespace ViviruZI::Testing {

using namespace Toolkit;
using Actions = PointerInput::Actions;

namespace {

constexpr Duration FrameTime = 16ms;

} // namespace

TestPanel::TestPanel(TestLoop& loop, Vec2 size) : _loop(loop)
{
    _panel.SetSize(size);
    _panel.SetActive(true);
}

TestPanel::~TestPanel()
{
    // The elements leave the tree first, so that Collect no longer finds them held by the root.
    Root()->Clear();
    ElementStore::Collect();
}

void TestPanel::AddStyles(std::string_view css)
{
    Root()->AddStyleSheet(StyleSheet::Parse(css));
}

void TestPanel::Frame()
{
    _loop.NextFrame();
    _panel.Update();
    ElementStore::Collect();
}

void TestPanel::Advance(Duration duration)
{
    // The last step is cut to what is left: 40 ms runs frames after 16, 16 and 8 ms. Zero runs
    // none.
    for (; duration > Duration::zero(); duration -= FrameTime) {
        _loop.Advance(std::min(duration, FrameTime));
        Frame();
    }
}

void TestPanel::Tap(const Ref<>& element)
{
    // Bounds may be out of date after a change that no frame has followed, so layout runs before
    // they are read.
    _panel.UpdateLayout();
    TapAt(element->PanelBounds().Center());
}

void TestPanel::TapAt(Vec2 position)
{
    Press(position);
    Release();
}

void TestPanel::Press(Vec2 position)
{
    Send(Actions::Press, position);
}

void TestPanel::MoveTo(Vec2 position)
{
    Send(Actions::Move, position);
}

void TestPanel::Release()
{
    Send(Actions::Release, _position);
}

void TestPanel::Drag(Vec2 from, Vec2 to)
{
    constexpr int Steps = 10;

    Press(from);
    for (int step = 1; step <= Steps; ++step) {
        _loop.Advance(FrameTime);
        MoveTo(from + (to - from) * static_cast<float>(step) / static_cast<float>(Steps));
    }
    Release();
}

void TestPanel::Type(const std::string& text)
{
    _panel.SendText(text);
    Frame();
}

void TestPanel::PressKey(Engine::Key key, KeyModifiers modifiers)
{
    _panel.SendKey(key, modifiers);
    Frame();
}

void TestPanel::Send(Actions action, Vec2 position)
{
    _position = position;
    _panel.SendPointer({.Action = action, .Aim = AimAt(position), .Kind = _kind});
    Frame();
}

} // namespace ViviruZI::Testing
