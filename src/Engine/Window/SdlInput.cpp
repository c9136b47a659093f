/*
 * Turns SDL events into the engine's own input events, and passes clipboard text between SDL and
 * the engine. `TranslateInput` chooses by event type and leaves keys, mouse buttons and fingers to
 * a helper each. Nothing is kept between calls, so the window size that finger positions need
 * comes in with every event. An event without an engine counterpart gives an empty result, which
 * `Window::PumpEvents` drops.
 */
#include "Engine/Window/SdlInput.h"

#include "Engine/Input/Input.h"

#include <SDL.h>

#include <memory>

namespace ViviruZI::Engine {

namespace {

Key TranslateKey(SDL_Keycode code)
{
    // Both enumerations must run through the alphabet without a gap: `SDLK_c` is two past
    // `SDLK_a`, and so gives `Key::A` + 2.
    if (code >= SDLK_a && code <= SDLK_z)
        return static_cast<Key>(static_cast<int>(Key::A) + code - SDLK_a);
    switch (code) {
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_HOME: return Key::Home;
    case SDLK_END: return Key::End;
    case SDLK_PAGEUP: return Key::PageUp;
    case SDLK_PAGEDOWN: return Key::PageDown;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_DELETE: return Key::Delete;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Enter;
    case SDLK_ESCAPE: return Key::Escape;
    case SDLK_TAB: return Key::Tab;
    case SDLK_SPACE: return Key::Space;
    case SDLK_INSERT: return Key::Insert;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return Key::Shift;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return Key::Control;
    default: return Key::Unknown;
    }
}

std::optional<InputEvent> TranslateButton(const SDL_MouseButtonEvent& event)
{
    // SDL numbers left, middle and right 1 to 3. The side buttons come after them and are dropped.
    if (event.button < SDL_BUTTON_LEFT || event.button > SDL_BUTTON_RIGHT)
        return std::nullopt;
    // Gives 0, 1 or 2, so `MouseButton` has to keep the order left, middle, right.
    return MouseButtonEvent{static_cast<MouseButton>(event.button - SDL_BUTTON_LEFT), event.state == SDL_PRESSED,
                            Vec2(event.x, event.y)};
}

std::optional<InputEvent> TranslateFinger(const SDL_TouchFingerEvent& event, PointerPhase phase, PixelSize windowSize)
{
    // A touch pad reports fingers too, but they are not on the screen.
    if (SDL_GetTouchDeviceType(event.touchId) != SDL_TOUCH_DEVICE_DIRECT)
        return std::nullopt;
    // Clear of the two fingers that the mouse plays.
    const int id = 2 + static_cast<int>(static_cast<Uint64>(event.fingerId) % 10);
    // SDL reports a finger as a fraction of the window: 0.5 across a window 800 wide becomes 400.
    return PointerEvent{phase, id, Vec2(event.x, event.y) * Vec2(windowSize)};
}

} // namespace

std::optional<InputEvent> TranslateInput(const SDL_Event& event, PixelSize windowSize)
{
    switch (event.type) {
    case SDL_MOUSEMOTION: return MouseMoveEvent{Vec2(event.motion.x, event.motion.y)};
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return TranslateButton(event.button);
    case SDL_MOUSEWHEEL:
        // SDL counts a turn away from the user as positive. The sign is turned so that y grows
        // downwards, as it does for positions.
        return WheelEvent{Vec2(event.wheel.mouseX, event.wheel.mouseY),
                          Vec2(event.wheel.preciseX, -event.wheel.preciseY)};
    case SDL_FINGERDOWN: return TranslateFinger(event.tfinger, PointerPhase::Down, windowSize);
    case SDL_FINGERMOTION: return TranslateFinger(event.tfinger, PointerPhase::Move, windowSize);
    case SDL_FINGERUP: return TranslateFinger(event.tfinger, PointerPhase::Up, windowSize);
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        return KeyEvent{TranslateKey(event.key.keysym.sym), event.type == SDL_KEYDOWN, event.key.repeat != 0,
                        (event.key.keysym.mod & KMOD_SHIFT) != 0, (event.key.keysym.mod & KMOD_CTRL) != 0};
    case SDL_TEXTINPUT: return TextEvent{event.text.text};
    default: return std::nullopt;
    }
}

std::string Input::ClipboardText()
{
    // SDL hands over a buffer that the caller must free. The result is copied into the string
    // before `text` frees it.
    const std::unique_ptr<char, decltype(&SDL_free)> text(SDL_GetClipboardText(), SDL_free);
    return text ? text.get() : "";
}

void Input::SetClipboardText(const std::string& text)
{
    SDL_SetClipboardText(text.c_str());
}

} // namespace ViviruZI::Engine
