#pragma once

#include "Core/Event.h"
#include "Engine/Scene/Component.h"
#include "Toolkit/Elements/Element.h"

#include <memory>

namespace ViviruZI::XR {

class GazeCursor;
class GazeDwell;
class GazeHighlight;

/// Selects by looking, while no controller is the input: what the gaze rests on for two seconds is clicked, once.
class VRGazeManager : public Engine::Component {
public:
    /// True when the gaze became the input. It is not raised for the mode at the start.
    static Event<bool> ModeChanged;

    /// The deepest pickable element at a point in `root`'s pixels. Only the class "vr-pick-clip" clips the search.
    static Toolkit::Ref<> ManualPick(const Toolkit::Ref<>& root, Engine::Vec2 point);
    /// The element that a dwell on `start` would click. Cards have none: their overlay's button stands for them.
    static Toolkit::Ref<> FindClickable(const Toolkit::Ref<>& start);
    /// A submit, then a click.
    static void DispatchClick(const Toolkit::Ref<>& target);

    VRGazeManager();
    ~VRGazeManager() override;

    /// Voice control switches the gaze off, and its fallback forces it on whatever the input.
    void SetVoiceSuppressed(bool suppressed) { _voiceSuppressed = suppressed; }
    void SetGazeOverride(bool forced) { _gazeOverride = forced; }

private:
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;
    void OnApplicationFocus(bool focused) override;
    void OnApplicationPause(bool paused) override;
    void Interrupt();
    void RunGazeFrame();

    std::unique_ptr<GazeDwell> _dwell;
    std::unique_ptr<GazeHighlight> _highlight;
    std::unique_ptr<GazeCursor> _cursor;
    bool _gazeMode = false;
    bool _appFocused = true;
    bool _voiceSuppressed = false;
    bool _gazeOverride = false;
};

} // namespace ViviruZI::XR
