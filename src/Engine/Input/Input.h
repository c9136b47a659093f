#pragma once

#include "Core/Event.h"
#include "Engine/Input/InputEvents.h"

#include <array>
#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace ViviruZI::Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int Id = 0;
    TouchPhase Phase = TouchPhase::Began;
    Vec2 Position{0};
};

struct MouseState {
    Vec2 Position{0};
    /// Movement and wheel notches since the last frame.
    Vec2 Delta{0};
    Vec2 Wheel{0};
    std::array<bool, 3> Buttons{};

    bool IsDown(MouseButton button) const { return Buttons[static_cast<std::size_t>(button)]; }
};

enum class KeyboardKind { Default, NumberPad, EmailAddress };

/// Touches, mouse and keyboard, as a stream of events and as the state they leave for this frame.
/// The window, scripts and tests all come in through `Post`.
class Input {
public:
    /// With `mouseIsFinger` the left button touches the screen, and with Control held it pinches about the middle.
    explicit Input(bool mouseIsFinger) : _mouseIsFinger(mouseIsFinger) {}

    static Input& Current();

    /// Raised at the start of a frame, before any component's `Update`.
    Event<const PointerEvent&> OnPointer;
    Event<const WheelEvent&> OnWheel;
    Event<const KeyEvent&> OnKey;
    Event<const TextEvent&> OnText;

    /// In the order in which they landed. A finger is listed for one last frame as `Ended` or `Canceled`.
    const std::vector<Touch>& Touches() const { return _touches; }
    const MouseState& Mouse() const { return _mouse; }
    bool IsKeyDown(Key key) const { return _keysDown.contains(key); }
    /// -1, 0 or 1 from a pair of held keys; 0 while text is being entered.
    float KeyAxis(Key negative, Key positive) const;

    /// A text field calls these as it gains and loses focus; meanwhile the keys do not steer a simulated device.
    void BeginTextEntry(KeyboardKind kind = KeyboardKind::Default) { _keyboard = kind; }
    void EndTextEntry() { _keyboard.reset(); }
    bool IsEnteringText() const { return _keyboard.has_value(); }

    static std::string ClipboardText();
    static void SetClipboardText(const std::string& text);

    void Post(InputEvent event) { _queue.push_back(std::move(event)); }

    /// Delivers what was posted. A press or a release is the last event of its frame, so that polling sees each.
    void BeginFrame(PixelSize screenSize);

    /// Cancels every touch and lets go of every button and key, as when the application is paused.
    void ReleaseAll();

    /// Whether this frame delivered an event, or a finger, a button or a key is held: the user is doing something.
    bool IsEngaged() const;

private:
    void Handle(const PointerEvent& event);
    void Handle(const MouseMoveEvent& event);
    void Handle(const MouseButtonEvent& event);
    void Handle(const WheelEvent& event);
    void Handle(const KeyEvent& event);
    void Handle(const TextEvent& event);
    void MoveMouseFingers(PointerPhase phase);

    bool _mouseIsFinger;
    bool _mouseIsPinching = false;
    bool _delivered = false;
    Vec2 _screenSize{0};
    std::deque<InputEvent> _queue;
    std::vector<Touch> _touches;
    MouseState _mouse;
    std::set<Key> _keysDown;
    std::optional<KeyboardKind> _keyboard;
};

} // namespace ViviruZI::Engine
