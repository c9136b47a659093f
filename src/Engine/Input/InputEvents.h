#pragma once

#include "Engine/Math/Vectors.h"

#include <string>
#include <variant>

// Positions are screen pixels from the top-left corner, with y growing downwards.
namespace ViviruZI::Engine {

/// `Hover` is the mouse moving while it is not a finger.
enum class PointerPhase { Down, Move, Up, Cancel, Hover };

/// A finger on the screen. On a phone or a tablet the left mouse button is finger 0.
struct PointerEvent {
    PointerPhase Phase = PointerPhase::Move;
    int PointerId = 0;
    Vec2 Position{0};
};

enum class MouseButton { Left, Middle, Right };

struct MouseMoveEvent {
    Vec2 Position{0};
};

struct MouseButtonEvent {
    MouseButton Button = MouseButton::Left;
    bool IsDown = false;
    Vec2 Position{0};
};

/// `Delta` counts notches; positive y scrolls towards the end of the content, positive x to the right.
struct WheelEvent {
    Vec2 Position{0};
    Vec2 Delta{0};
};

// clang-format off
enum class Key {
    Unknown,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Left, Right, Up, Down, Home, End, PageUp, PageDown,
    Backspace, Delete, Enter, Escape, Tab, Space, Insert, Shift, Control,
};
// clang-format on

struct KeyEvent {
    Key Code = Key::Unknown;
    bool IsDown = true;
    bool IsRepeat = false;
    bool Shift = false;
    bool Control = false;
};

/// Typed characters, in UTF-8.
struct TextEvent {
    std::string Text;
};

using InputEvent = std::variant<PointerEvent, MouseMoveEvent, MouseButtonEvent, WheelEvent, KeyEvent, TextEvent>;

} // namespace ViviruZI::Engine
