#include "Engine/Runtime/Runtime.h"

#include "Core/Async/MainLoop.h"
#include "Core/Time/Clock.h"
#include "Engine/Audio/AudioMixer.h"
#include "Engine/Audio/EchoCancellingUnit.h"
#include "Engine/Audio/Microphone.h"
#include "Engine/Device/Device.h"
#include "Engine/Device/Simulated/SimulatedMotion.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/SceneRenderer.h"
#include "Engine/Headset/OpenXr/OpenXrHeadset.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Input/Input.h"
#include "Engine/LogCategories.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Rtc/PeerConnection.h"
#include "Engine/Runtime/FrameClock.h"
#include "Engine/Scene/Guarded.h"
#include "Engine/Scene/Redraw.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Window/Window.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace ViviruZI::Engine {

namespace {

Runtime* current = nullptr;

std::shared_ptr<Window> PrepareWindow(const RuntimeOptions& options, std::shared_ptr<Window> window)
{
    const PixelSize size = options.Size.value_or(DeviceProfile::Of(options.Device).ScreenSize);
    if (window) {
        window->Resize(size);
        return window;
    }
    const auto kind = options.Headless || options.OpenXr ? Window::Kind::InMemory : Window::Kind::Desktop;
    return std::make_shared<Window>(kind, "Nuvaro Player", size);
}

std::unique_ptr<Headset> OpenHeadset(const RuntimeOptions& options, Window& window, const Input& input)
{
    if (!IsHeadset(options.Device))
        return nullptr;
    if (options.OpenXr)
        return CreateOpenXrHeadset();
    return std::make_unique<SimulatedHeadset>(window, input);
}

/// Left alone, glibc learns to serve blocks of up to 32 MB from its heaps, where pictures and video frames of many
/// sizes leave holes that add up over a long run. Fixed limits make each a mapping of its own, which is given back
/// whole.
void KeepPicturesOffTheHeap()
{
#ifdef __GLIBC__
    mallopt(M_MMAP_THRESHOLD, 1 << 20);
    mallopt(M_TRIM_THRESHOLD, 4 << 20);
#endif
}

template <typename... Args>
void Raise(std::string_view name, const Event<Args...>& event, Args... args)
{
    RunGuarded(name, [&] { event.Raise(args...); });
}

} // namespace

Runtime::Runtime(MainLoop& loop, RuntimeOptions options, std::shared_ptr<Window> window)
    : _loop(loop),
      _options(std::move(options)),
      _window(PrepareWindow(_options, std::move(window))),
      _clock(std::make_unique<FrameClock>()),
      _input(std::make_unique<Input>(!IsHeadset(_options.Device))),
      _device(std::make_unique<Device>(_options, *_window)),
      _motion(std::make_unique<SimulatedMotion>()),
      _headset(OpenHeadset(_options, *_window, *_input)),
      _scene(std::make_unique<Scene>())
{
    current = this;
    KeepPicturesOffTheHeap();
    CreateCamera();
    Connect();
    bool speaker = !_options.Headless && AudioMixer::Instance().OpenDevice();
    if (!_options.Microphone.empty()) {
        Microphone::UseFile(_options.Microphone);
    } else if (_options.Headless) {
        Microphone::UseSilence();
    } else {
        Microphone::UseDevices();
        // A microphone in a room with a loudspeaker hears it: a call cancels that echo. A file or silence hears none.
        if (speaker)
            _device->VoiceProcessing() = std::make_shared<EchoCancellingUnit>();
    }
}

Runtime::~Runtime()
{
    ShutDown();
    AudioMixer::Instance().SetSuspended(false);
    AudioMixer::Instance().CloseDevice();
    PeerConnection::WaitForTeardowns();
    current = nullptr;
}

Runtime& Runtime::Current()
{
    if (!current)
        throw std::logic_error("The engine is not running");
    return *current;
}

bool Runtime::Exists()
{
    return current != nullptr;
}

Input& Input::Current()
{
    return Runtime::Current().GetInput();
}

Device& Device::Current()
{
    return Runtime::Current().GetDevice();
}

Headset* Headset::Current()
{
    return current ? current->GetHeadset() : nullptr;
}

void Runtime::CreateCamera()
{
    if (!_headset) {
        Node::Create("Main Camera").Add<Camera>();
        return;
    }
    Node& origin = Node::Create("XR Origin");
    _rigOrigin = origin.weak_from_this();
    Node& head = origin.CreateChild("Camera Offset").CreateChild("Main Camera");
    head.Add<Camera>().SetFieldOfView(SimulatedHeadset::FieldOfView);
    head.SetLocalPose(_headset->Head());
}

Node* Runtime::RigOrigin() const
{
    return Handle<Node>(_rigOrigin.lock().get()).Get();
}

void Runtime::Connect()
{
    _subscriptions += _window->OnCloseRequested.Subscribe([this] { Quit(); });
    _subscriptions += _window->OnMinimizedChanged.Subscribe([this](bool minimized) { SetInForeground(!minimized); });
    if (!_headset)
        return;
    _subscriptions += _headset->OnFocusChanged.Subscribe([this](bool focused) { SetInForeground(focused); });
    _subscriptions += _headset->OnSessionEnded.Subscribe([this](const std::string& problem) {
        if (!problem.empty())
            Log::Error(Logs::Plain, "{}", problem);
        Quit(problem.empty() ? 0 : 1);
    });
}

Task<> Runtime::EndOfFrame()
{
    if (!_endOfFrame)
        _endOfFrame.emplace();
    return _endOfFrame->GetTask();
}

/// Frames keep to one grid of ticks and take their time from their tick, so that an animation begun in one frame ends
/// in the frame that is due when it ends, however long the frames between took. A frame that runs past the next tick
/// leaves that tick out.
int Runtime::Run()
{
    for (TimePoint due = Clock::Now(); !IsQuitting();) {
        Step(due);
        const TimePoint now = Clock::Now();
        if (_headset && _headset->PacesFrames()) {
            due = now;
            continue;
        }
        due += _framePeriod;
        if (due < now)
            due += ((now - due) / _framePeriod + 1) * _framePeriod;
        // Answers from workers and the network need not wait for the next frame.
        for (TimePoint waiting = now; waiting < due && !IsQuitting(); waiting = Clock::Now()) {
            _loop.WaitForPost(due - waiting);
            _loop.RunPending();
        }
    }
    ShutDown();
    return *_exitCode == 0 && _failed ? 1 : *_exitCode;
}

void Runtime::Step(TimePoint tick)
{
    _window->PumpEvents(*_input);
    if (_paused) {
        _input->ReleaseAll();
    } else {
        _clock->BeginFrame(tick);
        _input->BeginFrame(_window->Size());
    }
    FollowDevice();
    AudioMixer::Instance().Update();

    if (_paused) {
        _loop.RunPending();
        Draw();
    } else {
        RunFrame();
        _clock->EndFrame();
    }
}

void Runtime::FollowDevice()
{
    if (!_headset) {
        _motion->Update(*_device, *_input);
        return;
    }
    RunGuarded("Headset", [&] { _headset->BeginFrame(); });
    if (Camera* camera = Camera::Main())
        camera->GetNode().SetLocalPose(_headset->Head());
}

void Runtime::RunFrame()
{
    RunGuarded("Video", VideoPlayer::UpdateAll);
    Raise("OnFrameStart", OnFrameStart);
    _loop.AdvanceFrame();
    _scene->Update();
    Raise("OnUpdate", OnUpdate);
    _scene->LateUpdate();
    Raise("OnLateUpdate", OnLateUpdate);
    Raise("OnLayout", OnLayout);
    Raise("OnBeforeRender", OnBeforeRender);
    Draw();
    if (const auto waiters = std::exchange(_endOfFrame, std::nullopt))
        waiters->TrySetResult();
    _loop.RunPending();
    Raise("OnEndOfFrame", OnEndOfFrame);
    _scene->RemoveDestroyed();
}

void Runtime::Draw()
{
    const bool toWindow = !_headset || _headset->DrawsToWindow();
    if (toWindow && (!IsRedrawRequested() || _options.DrawOnlyForCapture || WaitsForVideo()))
        return;
    if (toWindow) {
        DrawPicture();
        Raise("OnPictureDrawn", OnPictureDrawn, _window->Framebuffer(), _window->Size());
        _window->Present();
    } else {
        _headset->EndFrame([this](const EyeTarget& eye) {
            RenderToEye(*_scene, eye);
            if (eye.EyeIndex == 0)
                Raise("OnPictureDrawn", OnPictureDrawn, eye.Framebuffer, eye.Size);
        });
    }
    // Drawing uploads to textures and draws into them, which is no reason to draw again.
    TakeRedrawRequest();
    ++_framesDrawn;
    _lastDrawn = Clock::Now();
    _videoFramesDrawn = VideoPlayer::AllFramesDelivered();
}

/// On a phone or a tablet a playing video sets the pace, for a 4K picture costs much to draw: a change that comes
/// between two of its pictures waits for the next one, unless the user is at the controls or it has waited long.
bool Runtime::WaitsForVideo() const
{
    const auto period = VideoPlayer::PlayingFramePeriod();
    if (_headset || !period || _input->IsEngaged() || VideoPlayer::AllFramesDelivered() != _videoFramesDrawn)
        return false;
    return Clock::Now() - _lastDrawn < FromSeconds(1.5 * *period);
}

void Runtime::DrawPicture()
{
    if (_headset && _headset->DrawsToWindow())
        _headset->EndFrame([this](const EyeTarget& eye) { RenderToEye(*_scene, eye); });
    else
        RenderToScreen(*_scene, _window->Framebuffer(), _window->Size());
}

Image Runtime::CaptureScreen()
{
    Raise("OnBeforeRender", OnBeforeRender);
    DrawPicture();
    return _window->Read();
}

void Runtime::Quit(int exitCode)
{
    if (!_exitCode)
        _exitCode = exitCode;
}

void Runtime::ShutDown()
{
    if (std::exchange(_hasShutDown, true))
        return;
    Quit();
    Raise("OnQuitting", OnQuitting);
    _scene->Clear();
    _endOfFrame.reset();
    _loop.DestroyPendingWork();
    _scene->Clear();
}

void Runtime::SetPaused(bool paused)
{
    if (paused == std::exchange(_paused, paused))
        return;
    if (paused)
        _input->ReleaseAll();
    else
        _clock->Resume();
    AudioMixer::Instance().SetSuspended(paused);
    _scene->NotifyPause(paused);
    Raise("OnPauseChanged", OnPauseChanged, paused);
}

void Runtime::SetFocused(bool focused)
{
    if (focused == std::exchange(_focused, focused))
        return;
    _scene->NotifyFocus(focused);
    Raise("OnFocusChanged", OnFocusChanged, focused);
}

void Runtime::SetInForeground(bool foreground)
{
    if (!foreground)
        SetFocused(false);
    SetPaused(!foreground);
    SetFocused(foreground);
}

void Runtime::SetTargetFrameRate(int framesPerSecond)
{
    _framePeriod = PeriodOf(framesPerSecond);
}

} // namespace ViviruZI::Engine
