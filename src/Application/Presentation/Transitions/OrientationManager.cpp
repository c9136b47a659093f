/*
 * Forces the screen's orientation and remembers the last choice in `wantsLandscape`, which the
 * wait then compares with the screen's real shape. The accelerometer functions are separate from
 * that: they tell how the device is held, whatever the screen shows.
 */
#include "Application/Presentation/Transitions/OrientationManager.h"

#include "Application/Presentation/Transitions/FrameAnimation.h"
#include "Core/Async/Waits.h"
#include "Engine/Device/Device.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application::OrientationManager {
namespace {

using Engine::Screen;

bool wantsLandscape = false;

Engine::Vec3 Gravity()
{
    const auto* sensor = Engine::Device::Current().Accelerometer();
    return sensor ? sensor->Value() : Engine::Vec3(0);
}

void SetAccelerometerEnabled(bool enabled)
{
    if (auto* sensor = Engine::Device::Current().Accelerometer())
        sensor->SetEnabled(enabled);
}

} // namespace

void ApplyDefaultOrientation()
{
    if (Utils::DeviceDetect::IsSmartphone())
        ForcePortrait();
    else if (Utils::DeviceDetect::IsTablet())
        ForceLandscape();
}

void ForcePortrait()
{
    wantsLandscape = false;
    Screen::Current().SetOrientation(Engine::ScreenOrientation::Portrait);
}

void ForceLandscape()
{
    wantsLandscape = true;
    Screen::Current().SetOrientation(Engine::ScreenOrientation::Landscape);
}

Task<> WaitForOrientationChangeAsync(CancellationToken token)
{
    const auto isWide = [] { return Screen::Current().Height() < Screen::Current().Width(); };
    const auto limit = Clock::Now() + 1s;
    co_await WaitUntil([&] { return isWide() == wantsLandscape || Clock::Now() >= limit; }, token);
    // These frames pass after a timeout too, so the caller then resumes a little later than the
    // second.
    co_await WaitFramesAsync(3, token);
}

bool IsPhysicallyLandscape()
{
    // Absolute values accept either sideways direction: x = -0.9 with y = 0.3 is landscape. When
    // both are small, the 0.5 floor says no; a missing sensor gives zeros and the same answer.
    const auto gravity = glm::abs(Gravity());
    return gravity.x > gravity.y && gravity.x > 0.5f;
}

void EnableAccelerometer()
{
    SetAccelerometerEnabled(true);
}

void DisableAccelerometer()
{
    SetAccelerometerEnabled(false);
}

} // namespace ViviruZI::Application::OrientationManager
