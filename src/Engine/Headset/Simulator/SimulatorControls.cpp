/*
 * Translates mouse and keyboard into calls on the simulated headset's setters. Toggles arrive as
 * key events through the subscription, while movement, pointing and the thumbstick are polled once
 * a frame in `Update`. The last mouse position, button and stick are remembered here, so that an
 * idle mouse or keyboard does not overwrite what others have set.
 */
#include "Engine/Headset/Simulator/SimulatorControls.h"

#include "Engine/Device/Screen.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Input/Input.h"
#include "Engine/Math/Rotations.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"

namespace ViviruZI::Engine {

namespace {
constexpr float DegreesPerPixel = 0.15f;
constexpr float DegreesPerSecond = 70;
constexpr float MetresPerSecond = 1;
constexpr float SecondsPerNotch = 0.1f;
} // namespace

SimulatorControls::SimulatorControls(SimulatedHeadset& headset, const Input& input)
    : _headset(headset), _input(input), _keys(input.OnKey.Subscribe([this](const KeyEvent& event) { OnKey(event); }))
{
}

void SimulatorControls::Update()
{
    MoveHead();
    PointAtMouse();
    PushThumbstick();
}

void SimulatorControls::OnKey(const KeyEvent& event)
{
    // Without the test for repeats, holding Tab would keep swapping hands.
    if (!event.IsDown || event.IsRepeat || event.Control || _input.IsEnteringText())
        return;
    switch (event.Code) {
    case Key::Tab: _headset.SetPointingHand(_headset.PointingHand() == Hand::Left ? Hand::Right : Hand::Left); break;
    case Key::C: _headset.SetControllersOn(!_headset.AreControllersOn()); break;
    case Key::H:
        _headset.SetHandsRaised(!_headset.AreHandsRaised());
        // Reads the state just toggled: raised hands need the controllers off, and lowering them
        // brings the controllers back.
        _headset.SetControllersOn(!_headset.AreHandsRaised());
        break;
    case Key::R: _headset.Recenter(); break;
    case Key::B: _headset.Display().SetShowsBothEyes(!_headset.Display().ShowsBothEyes()); break;
    default: break;
    }
}

void SimulatorControls::MoveHead()
{
    Vec2 turn = Vec2(_input.KeyAxis(Key::Left, Key::Right), _input.KeyAxis(Key::Down, Key::Up)) * DegreesPerSecond *
                Time::DeltaTime();
    // Mouse y grows downwards but pitch grows upwards, hence the minus. Dragging 100 pixels to the
    // right turns the head by 15 degrees.
    if (_input.Mouse().IsDown(MouseButton::Right))
        turn += _input.Mouse().Delta * Vec2(DegreesPerPixel, -DegreesPerPixel);
    if (turn != Vec2(0))
        _headset.Look(_headset.Yaw() + turn.x, _headset.Pitch() + turn.y);

    const Vec3 step(_input.KeyAxis(Key::A, Key::D), 0, _input.KeyAxis(Key::S, Key::W));
    // Only yaw steers the step, so looking at the floor does not walk into it.
    _headset.Walk(Euler(0, _headset.Yaw()) * step * MetresPerSecond * Time::DeltaTime());
}

void SimulatorControls::PointAtMouse()
{
    const MouseState& mouse = _input.Mouse();
    const bool isDown = mouse.IsDown(MouseButton::Left);
    // Both exchanges come before the early return, so the remembered state stays current even
    // while there is no camera.
    const bool buttonChanged = isDown != std::exchange(_wasLeftButtonDown, isDown);
    const bool moved = mouse.Position != std::exchange(_mousePosition, mouse.Position);
    if (buttonChanged)
        _headset.SetTrigger(isDown);
    if (!(moved || buttonChanged) || !Camera::Main())
        return;

    Ray ray = Camera::Main()->ScreenToRay(mouse.Position);
    if (_headset.Display().ShowsBothEyes()) {
        // Each half of the window is the middle of the view that one eye would fill it with.
        const float half = static_cast<float>(Screen::Current().Width()) / 2;
        // In a window 1000 pixels wide, x = 600 lies 100 into the right half and becomes 100 + 250
        // = 350; so does x = 100 in the left half.
        ray = Camera::Main()->ScreenToRay({std::fmod(mouse.Position.x, half) + half / 2, mouse.Position.y});
    }
    // Where the probe finds nothing, the last depth is kept.
    if (_depthProbe)
        _depth = _depthProbe(ray).value_or(_depth);
    _headset.AimAt(ray.At(_depth));
}

void SimulatorControls::PushThumbstick()
{
    // The push decays by one a second before new notches are added. A notch of y = 1 makes it
    // -0.1, which holds the stick down for about a tenth of a second.
    _wheelPush = MoveTowards(_wheelPush, 0, Time::DeltaTime()) - _input.Mouse().Wheel.y * SecondsPerNotch;
    const Vec2 thumbstick(_input.KeyAxis(Key::Q, Key::E), glm::sign(_wheelPush));
    if (thumbstick != std::exchange(_thumbstick, thumbstick))
        _headset.SetThumbstick(thumbstick);
}

} // namespace ViviruZI::Engine
