#pragma once

#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Core/Time/Clock.h"
#include "Engine/Math/Vectors.h"
#include "Engine/Runtime/RuntimeOptions.h"

#include <algorithm>
#include <memory>

namespace ViviruZI::inline Core {
class MainLoop;
}

namespace ViviruZI::Engine {

class Device;
class FrameClock;
class Headset;
class Image;
class Input;
class Node;
class Scene;
class SimulatedMotion;
class Window;

/// Rounded up to the nanosecond, so that an animation as long as a whole number of frames ends on the last of them.
constexpr Duration PeriodOf(int framesPerSecond)
{
    const Duration::rep perSecond = std::max(framesPerSecond, 1);
    return Duration((Duration(1s).count() + perSecond - 1) / perSecond);
}

/// The engine while it runs: it owns the scene, the input, the device and the headset, and steps the frames.
/// There is one at a time, and each of its parts has a `Current()`.
///
/// A frame is: input events, `OnFrameStart`, waiting tasks, `Update`, `OnUpdate`, `LateUpdate`, `OnLateUpdate`,
/// `OnLayout`, `OnBeforeRender`, drawing if anything changed, `OnEndOfFrame`, and removing what was destroyed.
class Runtime {
public:
    /// Opens a window unless it is given one. Throws `std::runtime_error` with one line for the user.
    Runtime(MainLoop& loop, RuntimeOptions options, std::shared_ptr<Window> window = nullptr);
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;
    ~Runtime();

    static Runtime& Current();
    static bool Exists();

    /// After video and sound have moved on, and before the application looks.
    Event<> OnFrameStart;
    /// For objects that are not components.
    Event<> OnUpdate;
    Event<> OnLateUpdate;
    /// For the UI toolkit, once the application has made this frame's changes.
    Event<> OnLayout;
    /// Raised whether or not the frame will be drawn; the last chance to ask for a redraw.
    Event<> OnBeforeRender;
    Event<> OnEndOfFrame;
    /// After a picture has been drawn and before it is shown: the framebuffer that holds it, the window's or a
    /// headset's left eye, and its size. Whoever copies it must leave the bindings as they were.
    Event<unsigned, PixelSize> OnPictureDrawn;

    Event<bool> OnPauseChanged;
    Event<bool> OnFocusChanged;
    /// Raised once, while the scene is still whole.
    Event<> OnQuitting;

    /// Completes after this frame has been drawn.
    Task<> EndOfFrame();

    /// Steps frames at the target rate until `Quit`, SIGTERM, SIGINT or the closing of the window.
    int Run();
    /// One frame, with its time taken from `tick`.
    void Step(TimePoint tick = Clock::Now());
    void Quit(int exitCode = 0);
    bool IsQuitting() const { return _exitCode.has_value(); }
    /// Something that the run needed has failed: it ends with status 1 however it is asked to end, unless with a
    /// failure's status of its own.
    void MarkFailed() { _failed = true; }

    /// Raises `OnQuitting` and destroys the scene. `Run` and the destructor both see to it.
    void ShutDown();

    /// While paused, as in the background, timers and network work go on but frames do not.
    bool IsPaused() const { return _paused; }
    void SetPaused(bool paused);
    bool IsFocused() const { return _focused; }
    void SetFocused(bool focused);
    /// Both at once, as when the user leaves the application and comes back.
    void SetInForeground(bool foreground);

    void SetTargetFrameRate(int framesPerSecond);
    Duration FramePeriod() const { return _framePeriod; }

    /// Draws the scene as it stands and gives the screen's pixels.
    Image CaptureScreen();
    long FramesDrawn() const { return _framesDrawn; }

    const RuntimeOptions& Options() const { return _options; }
    const FrameClock& GetFrameClock() const { return *_clock; }
    Input& GetInput() const { return *_input; }
    Device& GetDevice() const { return *_device; }
    /// Null on a phone or a tablet.
    Headset* GetHeadset() const { return _headset.get(); }

    /// "XR Origin", which places the headset's tracking space in the world; null on a phone or a tablet.
    Node* RigOrigin() const;

private:
    void CreateCamera();
    void Connect();
    void FollowDevice();
    void RunFrame();
    void Draw();
    bool WaitsForVideo() const;
    void DrawPicture();

    MainLoop& _loop;
    RuntimeOptions _options;
    std::shared_ptr<Window> _window;
    std::unique_ptr<FrameClock> _clock;
    std::unique_ptr<Input> _input;
    std::unique_ptr<Device> _device;
    std::unique_ptr<SimulatedMotion> _motion;
    std::unique_ptr<Headset> _headset;
    std::unique_ptr<Scene> _scene;
    std::weak_ptr<Node> _rigOrigin;
    Subscriptions _subscriptions;
    std::optional<TaskCompletionSource<>> _endOfFrame;
    std::optional<int> _exitCode;
    bool _failed = false;
    Duration _framePeriod = PeriodOf(60);
    long _framesDrawn = 0;
    TimePoint _lastDrawn{};
    std::uint64_t _videoFramesDrawn = 0;
    bool _paused = false;
    bool _focused = true;
    bool _hasShutDown = false;
};

} // namespace ViviruZI::Engine
