#pragma once

#include "Core/Event.h"
#include "Engine/Graphics/Rendering/Frustum.h"
#include "Engine/Headset/TrackingState.h"

#include <functional>
#include <string>

namespace ViviruZI::Engine {

struct HeadsetFeatures {
    bool PositionTracking = true;
    bool HandTracking = false;
    bool Passthrough = false;
};

/// A headset and its controllers. OpenXR and the simulator are its two drivers.
class Headset {
public:
    using DrawEye = std::function<void(const EyeTarget&)>;

    virtual ~Headset() = default;

    /// Null on a phone or a tablet, and without a runtime.
    static Headset* Current();

    const Pose& Head() const { return _tracking.Head; }
    const ControllerState& Controller(Hand hand) const { return _tracking.Controllers[static_cast<std::size_t>(hand)]; }
    const HandState& TrackedHand(Hand hand) const { return _tracking.Hands[static_cast<std::size_t>(hand)]; }

    virtual HeadsetFeatures Features() const = 0;

    /// `amplitude` runs from 0 to 1.
    virtual void Vibrate(Hand hand, float amplitude, float seconds) = 0;
    /// Makes the way the user faces the forward direction of tracking space; `OnRecentered` follows.
    virtual void Recenter() = 0;
    /// Shows the room wherever the picture is transparent.
    virtual void SetPassthrough(bool enabled) = 0;
    /// From 0 (off) to 1.
    virtual void SetFoveationLevel(float level) = 0;

    /// The origin of tracking space moved, by `Recenter` or by the user's system gesture.
    Event<> OnRecentered;
    /// The session lost or regained the user's attention; the runtime pauses and resumes the application.
    Event<bool> OnFocusChanged;
    /// The session is over and the runtime quits. The text says what went wrong, and is empty for an ordinary exit.
    Event<const std::string&> OnSessionEnded;

    /// Starts a frame: handles the session's events and refreshes the tracking state. Called while paused too.
    virtual void BeginFrame() = 0;
    /// Ends every frame that was begun, calling `draw` for each picture that the display needs.
    virtual void EndFrame(const DrawEye& draw) = 0;

    /// True while `BeginFrame` waits for the display, so that the frame loop need not wait itself.
    virtual bool PacesFrames() const = 0;
    /// True for a driver whose pictures go to the window. It has nothing to end, so `EndFrame` is called only for
    /// frames that changed, and for screenshots.
    virtual bool DrawsToWindow() const = 0;

protected:
    TrackingState _tracking;
};

} // namespace ViviruZI::Engine
