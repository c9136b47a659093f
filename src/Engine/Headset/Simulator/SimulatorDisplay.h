#pragma once

#include "Engine/Headset/Headset.h"

#include <memory>

namespace ViviruZI::Engine {

class RenderTexture;
class Window;

/// Shows a simulated headset's view in the window. One picture from between the eyes is the rule, drawn straight to
/// the window; only the two eyes side by side, and passthrough, cost a pass more.
class SimulatorDisplay {
public:
    static constexpr float EyeDistance = 0.064f;

    explicit SimulatorDisplay(Window& window) : _window(window) {}

    bool ShowsBothEyes() const { return _showsBothEyes; }
    void SetShowsBothEyes(bool both);
    void SetShowsRoom(bool shown);

    void Draw(const Pose& head, float fieldOfView, const Headset::DrawEye& draw);

private:
    void DrawThroughTexture(EyeTarget eye, int left, const Headset::DrawEye& draw);

    Window& _window;
    std::shared_ptr<RenderTexture> _eyePicture;
    bool _showsBothEyes = false;
    bool _showsRoom = false;
};

} // namespace ViviruZI::Engine
