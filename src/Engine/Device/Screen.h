#pragma once

#include "Engine/Math/Geometry.h"

namespace ViviruZI::Engine {

struct DeviceProfile;
class Window;

enum class ScreenOrientation { Portrait, Landscape };

/// The device's display, which is the window. Pixels count from the top-left corner, with y growing downwards.
class Screen {
public:
    Screen(Window& window, const DeviceProfile& profile) : _window(window), _profile(profile) {}

    static Screen& Current();

    PixelSize Size() const;
    int Width() const { return Size().x; }
    int Height() const { return Size().y; }

    /// Follows the window's size, so that the device keeps its size in inches.
    float Dpi() const;

    /// The part that no cut-out or system bar covers. A phone's cut-out is at the top, or in landscape on the left.
    Rect SafeArea() const;

    ScreenOrientation Orientation() const;
    /// Turns the window; a real one takes a few frames to report its new size.
    void SetOrientation(ScreenOrientation orientation);

private:
    Window& _window;
    const DeviceProfile& _profile;
};

} // namespace ViviruZI::Engine
