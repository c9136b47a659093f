/*
 * Works out the display's figures from the window's present size and the device's profile. Nothing
 * is cached, so a resize shows in the next call.
 */
#include "Engine/Device/Screen.h"

#include "Engine/Device/Device.h"
#include "Engine/Window/Window.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Engine {

namespace {
float ShortSide(Vec2 size)
{
    return std::min(size.x, size.y);
}
} // namespace

Screen& Screen::Current()
{
    return Device::Current().GetScreen();
}

PixelSize Screen::Size() const
{
    return _window.Size();
}

float Screen::Dpi() const
{
    // A profile 1080 wide at 420 dpi gives 210 in a window 540 wide. Short sides are compared, so
    // turning the window leaves the density alone.
    return _profile.Dpi * ShortSide(Size()) / ShortSide(_profile.ScreenSize);
}

Rect Screen::SafeArea() const
{
    const Vec2 size = Size();
    const float cutOut = std::round(_profile.CutOutDp * Dpi() / 160);
    const float gestureBar = std::round(_profile.GestureBarDp * Dpi() / 160);
    if (Orientation() == ScreenOrientation::Portrait)
        return {0, cutOut, size.x, size.y - cutOut - gestureBar};
    return {cutOut, 0, size.x - cutOut, size.y};
}

ScreenOrientation Screen::Orientation() const
{
    return Height() < Width() ? ScreenOrientation::Landscape : ScreenOrientation::Portrait;
}

void Screen::SetOrientation(ScreenOrientation orientation)
{
    if (orientation != Orientation())
        _window.Resize({Height(), Width()});
}

} // namespace ViviruZI::Engine
