/*
 * Shows a phone outline that turns in a loop until the accelerometer finds the device held
 * sideways, then confirms it. The constructor builds the elements fully clear; the wait fades them
 * in, runs the loop, carries the outline on to landscape, and shows the check with a haptic pulse
 * before a short pause. These steps run one after another in a single coroutine, and the token
 * reaches each wait.
 */
#include "Application/Presentation/Transitions/RotateDeviceOverlay.h"

#include "Application/Presentation/Transitions/FrameAnimation.h"
#include "Application/Presentation/Transitions/OrientationManager.h"
#include "Core/Async/Waits.h"
#include "Core/ScopeExit.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Runtime/Time.h"
#include "Toolkit/Text/Icons.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Application {
namespace {

using namespace Toolkit;
using Engine::SmoothStep;

constexpr float CycleDuration = 3;
constexpr float RotateBackStart = 1.5f;
constexpr float FadeInDuration = 0.3f;
constexpr float SnapToLandscapeDuration = 0.5f;
constexpr auto ClosingPause = 700ms;
constexpr float LandscapeAngle = -90;
constexpr float LongestStep = 1 / 3.0f;

} // namespace

RotateDeviceOverlay::RotateDeviceOverlay(const std::string& message, std::shared_ptr<IHapticService> haptics)
    : _document("RotateDeviceOverlay", PanelSettings::ScaledScreen({540, 960}, 0.5f), 400), _haptics(std::move(haptics))
{
    const auto root = _document.Root().WithStyle("opacity: 0");
    root->AddStyleSheet(StyleSheet::Find("styles/rotate-device.css"));
    const auto content = root->Add().WithClass("rotate-device")->Add().WithClass("rotate-device__content");
    const auto wrapper = content->Add().WithClass("rotate-device__phone-wrapper");
    _phoneContainer = wrapper->Add().WithClass("rotate-device__phone-container");
    _phoneContainer->Add().WithClass("rotate-device__phone").Unpickable();
    _checkIcon = wrapper->Add<Label>(Icons::Check).WithClass("rotate-device__check").Unpickable();
    content->Add<Label>(message).WithClass("rotate-device__message").Unpickable();
}

Task<> RotateDeviceOverlay::WaitForLandscapeAsync(CancellationToken token)
{
    co_await AnimateAsync(
        FadeInDuration, LongestStep, [this](float done) { _document.Root()->Style().SetOpacity(done); }, token);
    // The snap starts from the angle that the loop drew last, so the outline does not jump.
    const float angle = co_await LoopUntilTurnedAsync(token);
    co_await AnimateAsync(
        SnapToLandscapeDuration, LongestStep,
        [&](float done) { _phoneContainer->Style().SetRotate(Engine::Lerp(angle, LandscapeAngle, SmoothStep(done))); },
        token);

    _checkIcon->Style().SetScale(1).SetOpacity(1);
    _haptics->PlayMedium();
    co_await Delay(ClosingPause, token);
}

float RotateDeviceOverlay::ComputePhoneAngle(float cycleTime)
{
    // `SmoothStep` stays at 0 below 0 and at 1 above 1, so the outline turns during the first
    // second, holds -90 until 1.5, turns back until 2.5 and rests until 3. At 2.0 the two terms
    // are 1 and 0.5, which gives -45.
    return LandscapeAngle * (SmoothStep(cycleTime) - SmoothStep(cycleTime - RotateBackStart));
}

Task<float> RotateDeviceOverlay::LoopUntilTurnedAsync(CancellationToken token)
{
    OrientationManager::EnableAccelerometer();
    // Switches the sensor off on every way out, also when a cancelled wait throws.
    const ScopeExit switchOff(OrientationManager::DisableAccelerometer);
    for (float elapsed = 0;; co_await NextFrame(token)) {
        elapsed += Engine::Time::DeltaTime();
        const float angle = ComputePhoneAngle(std::fmod(elapsed, CycleDuration));
        _phoneContainer->Style().SetRotate(angle);
        if (OrientationManager::IsPhysicallyLandscape())
            co_return angle;
    }
}

} // namespace ViviruZI::Application
