#pragma once

#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Runtime/Runtime.h"

#include <gmock/gmock.h>

#include <ostream>

namespace ViviruZI::Engine {
class SimulatedHeadset;
void PrintTo(Color32 color, std::ostream* out);
} // namespace ViviruZI::Engine

namespace ViviruZI::Testing {

/// The engine without a window, on a manual clock and with folders of its own. It draws only when asked for pixels.
/// It brings its own `TestLoop`; declare it before whatever uses the engine.
class TestRuntime {
public:
    /// A whole number of these make a second, so that tests can count.
    static constexpr Duration Frame = 20ms;

    /// The screen has the device's own size by default.
    explicit TestRuntime(Engine::DeviceType device = Engine::DeviceType::AndroidTablet,
                         std::optional<Engine::PixelSize> size = std::nullopt);
    /// It fills in `Headless` and the folders that are left empty.
    explicit TestRuntime(Engine::RuntimeOptions options);

    /// Moves the clock on, waits for workers and video decoders, and runs one frame.
    void Step(Duration frameTime = Frame);
    void StepFrames(int count);
    /// Runs frames for that long.
    void Advance(Duration duration, Duration frameTime = Frame);
    /// Runs frames until the condition holds; throws when `limit` passes on the clock first. Each frame also waits a
    /// real millisecond for the network.
    void RunUntil(const std::function<bool()>& condition, Duration limit = 60s);

    template <typename T>
    T Await(Task<T> task, Duration limit = 60s)
    {
        RunUntil([&] { return task.IsCompleted(); }, limit);
        return task.Get();
    }

    // Through the real input path, as the left mouse button. Each runs the frames that it takes.
    void Press(Engine::Vec2 pixel);
    void MoveTo(Engine::Vec2 pixel);
    void Release();
    void Tap(Engine::Vec2 pixel);
    void Drag(Engine::Vec2 from, Engine::Vec2 to, int frames = 10);
    void Type(const std::string& text);

    Engine::Image Capture() { return _runtime.CaptureScreen(); }
    Engine::Color32 PixelAt(int x, int y) { return Capture().At(x, y); }
    Engine::Color32 CenterPixel();
    void SavePng(const std::filesystem::path& file) { Capture().SavePng(file); }

    Engine::Runtime& Runtime() { return _runtime; }
    /// Only on a headset.
    Engine::SimulatedHeadset& Simulator();
    TestLoop& Loop() { return _loop; }
    const TempDirectory& Folder() const { return _folder; }

private:
    TempDirectory _folder;
    TestLoop _loop;
    Engine::Runtime _runtime;
};

/// Matches a pixel whose red, green and blue are each within `tolerance` of these.
testing::Matcher<Engine::Color32> IsColor(int red, int green, int blue, int tolerance = 2);

/// Matches a vector within `tolerance` of this one.
testing::Matcher<Engine::Vec3> IsNear(Engine::Vec3 expected, float tolerance = 1e-3f);

} // namespace ViviruZI::Testing
