#pragma once

#include "Core/Preferences.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Support/TestRuntime.h"
#include "Toolkit/Toolkit.h"
#include "Utils/DeviceDetect.h"
#include "XR/Feedback/XRHapticService.h"
#include "XR/Rig/XRRig.h"

namespace ViviruZI::XR {
class RayInteractor;
}

namespace ViviruZI::Testing {

/// A simulated Quest with fresh preferences and the whole rig, but no maker's plug-in.
class TestRig : public TestRuntime {
public:
    explicit TestRig(bool passthrough = false);
    ~TestRig();

    XR::XRRig& Rig() { return *XR::XRRig::Current(); }
    XR::RayInteractor& RayOf(Engine::Hand hand = Engine::Hand::Right);
    const std::shared_ptr<XR::XRHapticService>& Haptics() const { return _haptics; }

    /// The root of a registered panel of 400 by 400 pixels and two by two metres, straight ahead at eye height.
    Toolkit::Ref<> AddPanel(float distance = 2, int sortingOrder = 0);

    /// As the settings do.
    void ChooseGaze(bool gaze = true);

    // Each aims at a point in the element's pixels, by default its middle, and runs a frame.
    void PointAt(const Toolkit::Ref<>& element, std::optional<Engine::Vec2> point = {});
    void GazeAt(const Toolkit::Ref<>& element, std::optional<Engine::Vec2> point = {});

    void SetTrigger(bool held);
    /// Points, pulls the trigger and lets go.
    void Click(const Toolkit::Ref<>& element);

private:
    Engine::Vec3 InWorld(const Toolkit::Ref<>& element, std::optional<Engine::Vec2> point);

    Preferences _preferences;
    Utils::DeviceDetect::DeviceType _formerType = Utils::DeviceDetect::Type();
    std::shared_ptr<XR::XRHapticService> _haptics = std::make_shared<XR::XRHapticService>();
};

/// Gives an element an absolute box in its parent.
template <class T>
Toolkit::Ref<T> Placed(const Toolkit::Ref<T>& element, Engine::Rect box)
{
    element->Style()
        .SetPosition(Toolkit::Positioning::Absolute)
        .SetLeft(box.X)
        .SetTop(box.Y)
        .SetSize(box.Width, box.Height);
    return element;
}

/// A button that counts its clicks in `clicks`.
Toolkit::Ref<> AddCountingButton(const Toolkit::Ref<>& parent, Engine::Rect box, int& clicks);

} // namespace ViviruZI::Testing
