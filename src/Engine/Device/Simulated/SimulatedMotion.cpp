/*
 * Feeds the simulated gyroscope from the arrow keys and the accelerometer from the way the device
 * is held, once per update.
 */
#include "Engine/Device/Simulated/SimulatedMotion.h"

#include "Engine/Device/Device.h"
#include "Engine/Input/Input.h"
#include "Engine/Runtime/Time.h"

namespace ViviruZI::Engine {

namespace {
constexpr float RadiansPerSecond = 1.2f;
constexpr float SecondsToTurnOver = 1.5f;
} // namespace

void SimulatedMotion::Update(Device& device, const Input& input)
{
    const Vec3 swing(input.KeyAxis(Key::Down, Key::Up), input.KeyAxis(Key::Right, Key::Left), 0);
    device.Gyroscope()->Report(swing * RadiansPerSecond);

    MotionSensor& accelerometer = *device.Accelerometer();
    // Disabling the sensor sets the wait back to zero, so the device turns upright again unless
    // the screen is in landscape.
    _secondsWatched = accelerometer.IsEnabled() ? _secondsWatched + Time::DeltaTime() : 0;
    const bool isOnItsSide =
        _secondsWatched >= SecondsToTurnOver || device.GetScreen().Orientation() == ScreenOrientation::Landscape;
    accelerometer.Report(isOnItsSide ? -Axis::Right : -Axis::Up);
}

} // namespace ViviruZI::Engine
