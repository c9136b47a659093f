#pragma once

#include "Engine/Headset/Headset.h"
#include "Engine/Headset/Simulator/SimulatorControls.h"
#include "Engine/Headset/Simulator/SimulatorDisplay.h"

#include <array>
#include <optional>

namespace ViviruZI::Engine {

/// A headset in a window, worn by a user who stands 1.6 m tall and points with one hand at a time.
/// The mouse and the keys, scripts and tests all move that user through the setters, which show in the next frame.
class SimulatedHeadset : public Headset {
public:
    /// Of the window, vertically, in degrees.
    static constexpr float FieldOfView = 70;
    static constexpr float EyeHeight = 1.6f;

    SimulatedHeadset(Window& window, const Input& input);

    /// Null unless the runtime's headset is simulated.
    static SimulatedHeadset* Current();

    /// Degrees to the right, and degrees up.
    void Look(float yaw, float pitch);
    float Yaw() const { return _yaw; }
    float Pitch() const { return _pitch; }
    void LookAt(Vec3 worldPoint);
    void Walk(Vec3 offset) { _headPosition += offset; }

    /// The pointing hand keeps its aim at that place in the room until it is given another, or none to rest it.
    void AimAt(std::optional<Vec3> worldPoint);
    Hand PointingHand() const { return _pointingHand; }
    void SetPointingHand(Hand hand) { _pointingHand = hand; }
    /// The trigger of the pointing hand, or without controllers its pinch.
    void SetTrigger(bool held) { _trigger = held; }
    /// Of the pointing hand.
    void SetThumbstick(Vec2 deflection) { SetThumbstick(_pointingHand, deflection); }
    void SetThumbstick(Hand hand, Vec2 deflection) { _controllers[Index(hand)].Thumbstick = deflection; }
    /// The trigger and the grip are held fully or not at all.
    enum class Button { Trigger, Grip, Primary, Secondary, Menu };
    void SetButton(Hand hand, Button button, bool held);

    bool AreControllersOn() const { return _controllersOn; }
    void SetControllersOn(bool on) { _controllersOn = on; }
    /// Bare hands are tracked while they are raised and the controllers are off.
    bool AreHandsRaised() const { return _handsRaised; }
    void SetHandsRaised(bool raised) { _handsRaised = raised; }

    SimulatorControls& Controls() { return _controls; }
    SimulatorDisplay& Display() { return _display; }
    /// What the application asked of the display, which only the tests can see on a simulated headset.
    float FoveationLevel() const { return _foveationLevel; }
    Event<Hand, float, float> OnVibrated;

    HeadsetFeatures Features() const override { return {true, true, true}; }
    void Vibrate(Hand hand, float amplitude, float seconds) override { OnVibrated.Raise(hand, amplitude, seconds); }
    void Recenter() override { _recenterRequested = true; }
    void SetPassthrough(bool enabled) override { _display.SetShowsRoom(enabled); }
    void SetFoveationLevel(float level) override { _foveationLevel = level; }
    void BeginFrame() override;
    void EndFrame(const DrawEye& draw) override { _display.Draw(Head(), FieldOfView, draw); }
    bool PacesFrames() const override { return false; }
    bool DrawsToWindow() const override { return true; }

private:
    void Track();
    Pose AimOf(Hand hand) const;
    static std::size_t Index(Hand hand) { return static_cast<std::size_t>(hand); }

    /// What a script or the keys hold on one controller, beside the pointing hand's trigger.
    struct HeldControls {
        Vec2 Thumbstick{0};
        bool Trigger = false;
        bool Grip = false;
        bool Primary = false;
        bool Secondary = false;
        bool Menu = false;
    };

    SimulatorControls _controls;
    SimulatorDisplay _display;
    Vec3 _headPosition{0, EyeHeight, 0};
    float _yaw = 0;
    float _pitch = 0;
    /// In tracking space.
    std::optional<Vec3> _aimPoint;
    Hand _pointingHand = Hand::Right;
    std::array<HeldControls, 2> _controllers;
    float _foveationLevel = 0;
    bool _trigger = false;
    bool _controllersOn = true;
    bool _handsRaised = false;
    bool _recenterRequested = false;
};

} // namespace ViviruZI::Engine
