/*
 * Fades a black element over the whole screen by animating its opacity. Each fade switches pointer
 * blocking first, waits a frame and then animates.
 */
#include "Application/Presentation/Transitions/FadeOverlay.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Transitions/FrameAnimation.h"
#include "Core/Async/Waits.h"
#include "Core/Log.h"
#include "Engine/Runtime/Time.h"
#include "Toolkit/Toolkit.h"

namespace ViviruZI::Application {
namespace {
constexpr float LongestStep = 0.05f;
}

FadeOverlay::FadeOverlay() : _document("FadeOverlay", Toolkit::PanelSettings::Screen(), 500)
{
    // Starts transparent and unpickable, so a new overlay neither shows nor takes the pointer.
    _blackout = _document.Root()->Add().WithName("fade-overlay").Unpickable();
    _blackout.WithStyle("position: absolute; inset: 0; background-color: black; opacity: 0");
}

Task<> FadeOverlay::FadeToBlackAsync(float seconds, CancellationToken token)
{
    // Blocks input from the start of the fade, before the black can be seen.
    _blackout->SetPickable(true);
    co_await NextFrame(token);
    co_await AnimateAsync(seconds, LongestStep, [this](float done) { _blackout->Style().SetOpacity(done); }, token);
}

Task<> FadeOverlay::FadeFromBlackAsync(float seconds, CancellationToken token)
{
    // Input passes through at once, while the black is still lifting.
    _blackout->SetPickable(false);
    co_await NextFrame(token);
    const long firstFrame = Engine::Time::FrameCount();
    const auto start = Clock::Now();
    // Opacity runs down from full black: at a quarter done it is 0.75.
    co_await AnimateAsync(seconds, LongestStep, [this](float done) { _blackout->Style().SetOpacity(1 - done); }, token);
    Log::Info(Logs::FadeOverlay, "FadeFromBlack completed: {} frames, {:.2f}s", Engine::Time::FrameCount() - firstFrame,
              ToSeconds(Clock::Now() - start));
}

} // namespace ViviruZI::Application
