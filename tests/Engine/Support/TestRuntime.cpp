/*
 * Drives a headless runtime frame by frame for tests. Every input helper posts an event and then
 * goes through Step, which advances the loop's time, lets video decoders catch up and only then
 * runs the frame. The runtimes built here share one in-memory window.
 */
#include "Engine/Support/TestRuntime.h"

#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Input/Input.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Support/TestMedia.h"
#include "Engine/Window/Window.h"

#include <fmt/format.h>

// googletest finds this by the namespace of Color32 and uses it to print colours in failed
// expectations.
void ViviruZI::Engine::PrintTo(Color32 color, std::ostream* out)
{
    *out << fmt::format("rgba({}, {}, {}, {})", color.R, color.G, color.B, color.A);
}

namespace ViviruZI::Testing {

using namespace Engine;

namespace {

/// All tests of a program share one graphics context, and so compile each shader once.
class SharedWindow : public testing::Environment {
public:
    std::shared_ptr<Window> Get()
    {
        if (!_window)
            _window = std::make_shared<Window>(Window::Kind::InMemory, "Tests", PixelSize(1));
        return _window;
    }

    // Drops the environment's share of the window once the tests have run, rather than during the
    // destruction of static objects.
    void TearDown() override { _window.reset(); }

private:
    std::shared_ptr<Window> _window;
};

// Registered before main runs. googletest owns the environment and deletes it, so this pointer is
// only borrowed.
auto* const sharedWindow = static_cast<SharedWindow*>(testing::AddGlobalTestEnvironment(new SharedWindow));

// Headless is forced, but folders that the test has chosen are kept; only empty ones are placed in
// the temporary folder.
RuntimeOptions Completed(RuntimeOptions options, const TempDirectory& folder)
{
    options.Headless = true;
    if (options.DataRoot.empty())
        options.DataRoot = folder / "data";
    if (options.InternalRoot.empty())
        options.InternalRoot = folder / "internal";
    return options;
}

} // namespace

TestRuntime::TestRuntime(DeviceType device, std::optional<PixelSize> size)
    : TestRuntime(RuntimeOptions{.Device = device, .Size = size, .DrawOnlyForCapture = true})
{
}

TestRuntime::TestRuntime(RuntimeOptions options)
    : _runtime(_loop.Loop(), Completed(std::move(options), _folder), sharedWindow->Get())
{
}

void TestRuntime::Step(Duration frameTime)
{
    // Time moves first, so the decoders settle for the new time and the frame then finds their
    // pictures ready. A paused runtime skips that wait.
    _loop.Advance(frameTime);
    if (VideoPlayer::AnyActive() && !_runtime.IsPaused())
        SettleMedia();
    _runtime.Step();
}

void TestRuntime::StepFrames(int count)
{
    Advance(count * Frame);
}

void TestRuntime::Advance(Duration duration, Duration frameTime)
{
    // The last step is cut to what is left: 250 ms in frames of 100 ms gives steps of 100, 100 and
    // 50.
    for (; duration > Duration::zero(); duration -= frameTime)
        Step(std::min(duration, frameTime));
}

void TestRuntime::RunUntil(const std::function<bool()>& condition, Duration limit)
{
    // The condition is tested before the first step, so one that already holds costs no frame.
    for (const TimePoint end = Clock::Now() + limit; !condition(); Step()) {
        if (Clock::Now() >= end)
            throw std::runtime_error("What the test waits for did not happen");
        _loop.Loop().WaitForPost(1ms);
    }
}

void TestRuntime::Press(Vec2 pixel)
{
    // The pointer arrives in a frame of its own before the button goes down, so a press takes two
    // frames.
    MoveTo(pixel);
    Input::Current().Post(MouseButtonEvent{MouseButton::Left, true, pixel});
    Step();
}

void TestRuntime::MoveTo(Vec2 pixel)
{
    Input::Current().Post(MouseMoveEvent{pixel});
    Step();
}

void TestRuntime::Release()
{
    Input::Current().Post(MouseButtonEvent{MouseButton::Left, false, Input::Current().Mouse().Position});
    Step();
}

void TestRuntime::Tap(Vec2 pixel)
{
    Press(pixel);
    Release();
}

void TestRuntime::Drag(Vec2 from, Vec2 to, int frames)
{
    Press(from);
    // Counts from 1 so that the last move lands exactly on the target: 4 frames stop at 25, 50, 75
    // and 100 percent of the way.
    for (int frame = 1; frame <= frames; ++frame)
        MoveTo(glm::mix(from, to, static_cast<float>(frame) / static_cast<float>(frames)));
    Release();
}

void TestRuntime::Type(const std::string& text)
{
    Input::Current().Post(TextEvent{text});
    Step();
}

Color32 TestRuntime::CenterPixel()
{
    const Image screen = Capture();
    return screen.At(screen.Width() / 2, screen.Height() / 2);
}

SimulatedHeadset& TestRuntime::Simulator()
{
    // The cast to a reference throws std::bad_cast when the headset is of another kind.
    return dynamic_cast<SimulatedHeadset&>(*_runtime.GetHeadset());
}

namespace {

MATCHER_P4(HasChannels, red, green, blue, tolerance, fmt::format("is rgb({}, {}, {})", red, green, blue))
{
    // The channel that is furthest off decides, and alpha is not compared.
    return std::max({std::abs(arg.R - red), std::abs(arg.G - green), std::abs(arg.B - blue)}) <= tolerance;
}

MATCHER_P2(IsWithin, expected, tolerance, fmt::format("is ({}, {}, {})", expected.x, expected.y, expected.z))
{
    *result_listener << fmt::format("which is ({}, {}, {})", arg.x, arg.y, arg.z);
    // The tolerance is a straight-line distance, not a limit for each axis.
    return glm::distance(arg, expected) <= tolerance;
}

} // namespace

testing::Matcher<Color32> IsColor(int red, int green, int blue, int tolerance)
{
    return HasChannels(red, green, blue, tolerance);
}

testing::Matcher<Vec3> IsNear(Vec3 expected, float tolerance)
{
    return IsWithin(expected, tolerance);
}

} // namespace ViviruZI::Testing
