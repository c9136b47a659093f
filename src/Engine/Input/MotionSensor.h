#pragma once

#include "Engine/Math/Vectors.h"

namespace ViviruZI::Engine {

/// A gyroscope (radians a second, anticlockwise) or an accelerometer (g), in the device's axes: x to the right, y up
/// the screen, z out of it. It starts switched off, and reads zero until it is switched on.
class MotionSensor {
public:
    bool IsEnabled() const { return _enabled; }
    void SetEnabled(bool enabled) { _enabled = enabled; }

    Vec3 Value() const { return _enabled ? _value : Vec3(0); }
    void Report(Vec3 value) { _value = value; }

private:
    bool _enabled = false;
    Vec3 _value{0};
};

} // namespace ViviruZI::Engine
