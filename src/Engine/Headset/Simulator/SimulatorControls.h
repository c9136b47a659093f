#pragma once

#include "Core/Subscription.h"
#include "Engine/Input/InputEvents.h"
#include "Engine/Math/Geometry.h"

#include <functional>
#include <optional>
#include <string_view>

namespace ViviruZI::Engine {

class Input;
class SimulatedHeadset;

/// Moves the user of a simulated headset by mouse and keys. It acts only on changes, so it leaves a script alone.
class SimulatorControls {
public:
    /// How far a world ray goes before it meets something to point at.
    using DepthProbe = std::function<std::optional<float>(const Ray&)>;

    static constexpr std::string_view Help = "Simulated headset:\n"
                                             "  mouse, left button     point the controller, pull its trigger\n"
                                             "  right drag, arrows     look around\n"
                                             "  W A S D                walk\n"
                                             "  wheel, Q E             thumbstick: scroll, snap turn\n"
                                             "  Tab                    point with the other hand\n"
                                             "  C, H                   controllers on or off, bare hands\n"
                                             "  R, B                   recentre, show both eyes\n";

    SimulatorControls(SimulatedHeadset& headset, const Input& input);

    /// The hand is not where the eye is, so it takes a depth to make its ray end under the mouse pointer.
    void SetDepthProbe(DepthProbe probe) { _depthProbe = std::move(probe); }

    void Update();

private:
    void OnKey(const KeyEvent& event);
    void MoveHead();
    void PointAtMouse();
    void PushThumbstick();

    SimulatedHeadset& _headset;
    const Input& _input;
    Subscription _keys;
    DepthProbe _depthProbe;
    Vec2 _mousePosition{0};
    Vec2 _thumbstick{0};
    float _depth = 2.5f;
    /// Seconds for which the wheel still holds the stick; negative for down.
    float _wheelPush = 0;
    bool _wasLeftButtonDown = false;
};

} // namespace ViviruZI::Engine
