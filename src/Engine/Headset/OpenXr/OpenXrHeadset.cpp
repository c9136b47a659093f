/*
 * Drives an OpenXR session frame by frame. BeginFrame handles the runtime's events, waits for the
 * display and updates the tracking; EndFrame draws the eyes for the predicted display time and
 * submits them. The frame state is kept between the two, and while it is empty EndFrame does
 * nothing. A runtime error in either one ends the session for good, whereas a failure to set
 * passthrough or foveation is only logged.
 */
#include "Engine/Headset/OpenXr/OpenXrHeadset.h"

#include "Core/Log.h"
#include "Engine/Headset/OpenXr/Controllers.h"
#include "Engine/Headset/OpenXr/EyeSwapchain.h"
#include "Engine/Headset/OpenXr/Hands.h"
#include "Engine/Headset/OpenXr/Passthrough.h"
#include "Engine/Headset/OpenXr/TrackingSpace.h"
#include "Engine/LogCategories.h"

#include <cmath>

namespace ViviruZI::Engine::OpenXr {
namespace {

constexpr XrViewConfigurationType Stereo = XR_VIEW_CONFIGURATION_TYPE_PRIMARY_STEREO;

/// The life cycle of the session and of each frame.
class OpenXrHeadset : public Headset {
public:
    OpenXrHeadset();

    HeadsetFeatures Features() const override
    {
        return {_session.TracksPosition(), _session.TracksHands(), _passthrough.IsSupported()};
    }
    void Vibrate(Hand hand, float amplitude, float seconds) override { _controllers.Vibrate(hand, amplitude, seconds); }
    // Only notes the wish. Track carries it out in the next frame that runs, because the space is
    // recentred between two frames' poses.
    void Recenter() override { _recentering = Recentering::OnHead; }
    void SetPassthrough(bool enabled) override;
    void SetFoveationLevel(float level) override;
    void BeginFrame() override;
    void EndFrame(const DrawEye& draw) override;
    // While the session runs, xrWaitFrame holds BeginFrame back to the display's rhythm. Otherwise
    // BeginFrame returns at once, and the caller has to keep the time itself.
    bool PacesFrames() const override { return _isRunning; }
    bool DrawsToWindow() const override { return false; }

private:
    enum class Recentering { None, OnHead, BySystem };

    void PollEvents();
    void EnterState(XrSessionState state);
    void Track(XrTime time);
    std::vector<XrCompositionLayerProjectionView> DrawEyes(XrTime time, const DrawEye& draw);
    void Submit(XrTime time, const std::vector<XrCompositionLayerProjectionView>& eyes);
    void End(const std::string& problem);

    // Must stay the first of these members: the ones below are built from it, and as members are
    // destroyed in reverse order, their handles go before the session does.
    Session _session;
    TrackingSpace _space{_session};
    Controllers _controllers{_session};
    Hands _hands{_session};
    Passthrough _passthrough{_session};
    std::vector<EyeSwapchain> _eyes;
    /// Of the frame that has been begun and not yet ended.
    std::optional<XrFrameState> _frame;
    Recentering _recentering = Recentering::None;
    bool _isRunning = false;
    bool _isFocused = false;
    // Once set it stays set: no more events are polled, and so no session can begin again.
    bool _hasEnded = false;
};

/// For what the application can do without.
void TryTo(const std::function<void()>& action)
{
    try {
        action();
    } catch (const std::runtime_error& error) {
        Log::Warning(Logs::OpenXR, "{}", error.what());
    }
}

OpenXrHeadset::OpenXrHeadset()
{
    const auto list = [this](auto... items) {
        return xrEnumerateViewConfigurationViews(_session.Instance(), _session.System(), Stereo, items...);
    };
    // One swapchain per view, in the runtime's order, which DrawEyes relies on to pair them up
    // again.
    for (const auto& view :
         Enumerate("describe the eyes", XrViewConfigurationView{XR_TYPE_VIEW_CONFIGURATION_VIEW}, list))
        _eyes.emplace_back(_session, PixelSize(view.recommendedImageRectWidth, view.recommendedImageRectHeight));
    // Until the first frame says otherwise.
    _tracking.Head.Position.y = 1.6f;
}

void OpenXrHeadset::SetPassthrough(bool enabled)
{
    TryTo([&] { _passthrough.SetOn(enabled); });
}

void OpenXrHeadset::SetFoveationLevel(float level)
{
    for (EyeSwapchain& eye : _eyes)
        TryTo([&] { eye.SetFoveationLevel(level); });
}

void OpenXrHeadset::BeginFrame()
try {
    PollEvents();
    if (!_isRunning) {
        // Keeps the last head pose but resets the controllers and hands, so that nothing stays
        // pressed while no frames run.
        _tracking = {.Head = _tracking.Head};
        return;
    }
    XrFrameState frame{XR_TYPE_FRAME_STATE};
    // The runtime demands this order: wait, begin, end. The state is stored only after
    // xrBeginFrame succeeded, so EndFrame cannot end a frame that was not begun.
    Check(xrWaitFrame(_session.Get(), nullptr, &frame), "wait for the display");
    Check(xrBeginFrame(_session.Get(), nullptr), "begin a frame");
    _frame = frame;
    Track(frame.predictedDisplayTime);
} catch (const std::runtime_error& error) {
    End(error.what());
}

void OpenXrHeadset::PollEvents()
{
    while (!_hasEnded) {
        // Made anew for each event, since the runtime overwrites the type that it expects to find
        // here.
        XrEventDataBuffer event{XR_TYPE_EVENT_DATA_BUFFER};
        const XrResult result = xrPollEvent(_session.Instance(), &event);
        // XR_EVENT_UNAVAILABLE counts as a success, so it passes this check and ends the loop
        // below.
        Check(result, "report its events");
        if (result == XR_EVENT_UNAVAILABLE)
            return;
        if (event.type == XR_TYPE_EVENT_DATA_SESSION_STATE_CHANGED)
            EnterState(reinterpret_cast<const XrEventDataSessionStateChanged&>(event).state);
        else if (event.type == XR_TYPE_EVENT_DATA_INSTANCE_LOSS_PENDING)
            End("The OpenXR runtime is going away.");
        else if (event.type == XR_TYPE_EVENT_DATA_REFERENCE_SPACE_CHANGE_PENDING &&
                 reinterpret_cast<const XrEventDataReferenceSpaceChangePending&>(event).referenceSpaceType ==
                     _space.Type())
            _recentering = Recentering::BySystem;
    }
}

void OpenXrHeadset::EnterState(XrSessionState state)
{
    const bool isFocused = state == XR_SESSION_STATE_FOCUSED;
    // The exchange stores the new value and yields the old one, so listeners hear of changes only,
    // not of each state that passes.
    if (isFocused != std::exchange(_isFocused, isFocused)) {
        Log::Info(Logs::OpenXR, "The session {} the focus", isFocused ? "has" : "lost");
        OnFocusChanged.Raise(isFocused);
    }

    const XrSessionBeginInfo begin{XR_TYPE_SESSION_BEGIN_INFO, nullptr, Stereo};
    switch (state) {
    case XR_SESSION_STATE_READY:
        // Frames may only be waited for after this has succeeded, hence the flag is set
        // afterwards.
        Check(xrBeginSession(_session.Get(), &begin), "begin the session");
        _isRunning = true;
        break;
    case XR_SESSION_STATE_STOPPING:
        // This is not the end: a later READY state begins the session again. Events are polled
        // before a frame is begun, so none is open here.
        _isRunning = false;
        Check(xrEndSession(_session.Get()), "end the session");
        break;
    case XR_SESSION_STATE_LOSS_PENDING: End("The headset was disconnected."); break;
    case XR_SESSION_STATE_EXITING: End(""); break;
    default: break;
    }
}

void OpenXrHeadset::Track(XrTime time)
{
    // Taking the request out makes sure that it is served once.
    const Recentering recentering = std::exchange(_recentering, Recentering::None);
    // The head pose is still that of the previous frame, measured in the space as it was before
    // the change.
    if (recentering == Recentering::OnHead)
        _space.CenterOn(_tracking.Head);
    else if (recentering == Recentering::BySystem)
        _space.Reset();

    // The head keeps its last pose when it cannot be located. It and the controllers come before
    // the hands, which are worked out from both.
    _tracking.Head = _space.LocateHead(time).value_or(_tracking.Head);
    _controllers.Update(_tracking.Controllers, _space.Get(), time);
    _hands.Update(_tracking, _space.Get(), time);
    // Raised last, so that listeners find poses that are already measured in the new space.
    if (recentering != Recentering::None)
        OnRecentered.Raise();
}

void OpenXrHeadset::EndFrame(const DrawEye& draw)
try {
    // Emptying the stored frame means a second call, or one without a begun frame, does nothing.
    if (const auto frame = std::exchange(_frame, std::nullopt)) {
        const XrTime time = frame->predictedDisplayTime;
        // A begun frame must be ended even if the runtime does not want it rendered; it then goes
        // out without the eyes' pictures.
        Submit(time, frame->shouldRender ? DrawEyes(time, draw) : std::vector<XrCompositionLayerProjectionView>());
    }
} catch (const std::runtime_error& error) {
    End(error.what());
}

std::vector<XrCompositionLayerProjectionView> OpenXrHeadset::DrawEyes(XrTime time, const DrawEye& draw)
{
    const XrViewLocateInfo where{XR_TYPE_VIEW_LOCATE_INFO, nullptr, Stereo, time, _space.Get()};
    XrViewState state{XR_TYPE_VIEW_STATE};
    const auto views = Enumerate("locate the eyes", XrView{XR_TYPE_VIEW},
                                 [&](auto... list) { return xrLocateViews(_session.Get(), &where, &state, list...); });
    // Without a known direction nothing is drawn, and the frame is submitted without an eye layer.
    if (!(state.viewStateFlags & XR_VIEW_STATE_ORIENTATION_VALID_BIT))
        return {};

    std::vector<XrCompositionLayerProjectionView> pictures;
    for (const XrView& view : views) {
        // The number of finished pictures is also the number of the current eye: 0 for the first,
        // then 1.
        EyeSwapchain& eye = _eyes.at(pictures.size());
        // The angles are signed, so left and down are usually negative: 45 degrees to the left
        // gives -1, and 45 degrees to the right gives 1.
        const EyeFrustum frustum{std::tan(view.fov.angleLeft), std::tan(view.fov.angleRight),
                                 std::tan(view.fov.angleDown), std::tan(view.fov.angleUp)};
        const auto picture = eye.Draw([&](unsigned framebuffer) {
            draw({static_cast<int>(pictures.size()), FromXr(view.pose), frustum, framebuffer, eye.Size()});
        });
        // The compositor gets the pose and field of view that the picture was drawn with, in the
        // runtime's own coordinates, to correct for head movement since.
        pictures.push_back({XR_TYPE_COMPOSITION_LAYER_PROJECTION_VIEW, nullptr, view.pose, view.fov, picture});
    }
    return pictures;
}

void OpenXrHeadset::Submit(XrTime time, const std::vector<XrCompositionLayerProjectionView>& eyes)
{
    const XrCompositionLayerProjection world{
        .type = XR_TYPE_COMPOSITION_LAYER_PROJECTION,
        .layerFlags = _passthrough.IsOn() ? XR_COMPOSITION_LAYER_BLEND_TEXTURE_SOURCE_ALPHA_BIT : 0,
        .space = _space.Get(),
        .viewCount = static_cast<std::uint32_t>(eyes.size()),
        .views = eyes.data()};
    // Layers are composed in this order, so the room has to go in before the eyes, which are then
    // blended over it by their alpha.
    std::vector<const XrCompositionLayerBaseHeader*> layers;
    if (const auto* room = _passthrough.Layer())
        layers.push_back(room);
    if (!eyes.empty())
        layers.push_back(reinterpret_cast<const XrCompositionLayerBaseHeader*>(&world));

    // The time must be the one predicted for this frame. The layers are referred to by pointer, so
    // they have to outlive the call.
    const XrFrameEndInfo frame{
        XR_TYPE_FRAME_END_INFO, nullptr, time, _passthrough.BlendMode(), static_cast<std::uint32_t>(layers.size()),
        layers.data()};
    Check(xrEndFrame(_session.Get(), &frame), "show a frame");
}

void OpenXrHeadset::End(const std::string& problem)
{
    _isRunning = false;
    _frame.reset();
    // The event is raised once at most, however many errors follow. An empty problem is passed on
    // as it is, which marks an ordinary exit.
    if (!std::exchange(_hasEnded, true))
        OnSessionEnded.Raise(problem.empty() ? problem : "The headset's session was lost. " + problem);
}

} // namespace
} // namespace ViviruZI::Engine::OpenXr

std::unique_ptr<ViviruZI::Engine::Headset> ViviruZI::Engine::CreateOpenXrHeadset()
{
    return std::make_unique<OpenXr::OpenXrHeadset>();
}
