#pragma once

namespace ViviruZI::Engine {

class Device;
class Input;

/// The hands that hold a simulated phone or tablet. The arrow keys swing it round. They hold it the way the screen
/// is turned, and turn it on its side once the application has watched the accelerometer for a moment.
class SimulatedMotion {
public:
    void Update(Device& device, const Input& input);

private:
    float _secondsWatched = 0;
};

} // namespace ViviruZI::Engine
