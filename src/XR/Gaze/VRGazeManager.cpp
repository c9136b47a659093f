/*
 * Decides late in each frame whether the gaze is the input, and if it is and the application has
 * focus, looks along the main camera's forward axis. The element found there drives the dwell, the
 * highlight and the cursor in turn. A change of mode and a loss of focus both go through
 * Interrupt, which drops the progress made so far.
 */
#include "XR/Gaze/VRGazeManager.h"

#include "Core/Log.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Runtime/Runtime.h"
#include "XR/Gaze/GazeCursor.h"
#include "XR/Gaze/GazeDwell.h"
#include "XR/Gaze/GazeHighlight.h"
#include "XR/Gaze/GazeTarget.h"
#include "XR/Input/InputModeService.h"
#include "XR/LogCategories.h"

namespace ViviruZI::XR {

Event<bool> VRGazeManager::ModeChanged;

VRGazeManager::VRGazeManager() : _dwell(std::make_unique<GazeDwell>()), _highlight(std::make_unique<GazeHighlight>()) {}

VRGazeManager::~VRGazeManager() = default;

void VRGazeManager::Start()
{
    _gazeMode = !InputModeService::EffectiveUseController();
}

void VRGazeManager::LateUpdate()
{
    // The override wins over both other conditions: forced on while voice suppresses the gaze, the
    // result is still true.
    const bool wanted = _gazeOverride || (!InputModeService::EffectiveUseController() && !_voiceSuppressed);
    if (wanted != _gazeMode) {
        _gazeMode = wanted;
        // Comes before the event, so listeners find the old dwell and highlight already cleared.
        Interrupt();
        ModeChanged.Raise(wanted);
    }
    if (_gazeMode && _appFocused)
        RunGazeFrame();
}

void VRGazeManager::OnDestroy()
{
    _cursor.reset();
}

void VRGazeManager::OnApplicationFocus(bool focused)
{
    _appFocused = focused;
    if (!focused)
        Interrupt();
}

void VRGazeManager::OnApplicationPause(bool paused)
{
    // Without this, a resume that brings no focus callback would leave the flag false and the gaze
    // frames switched off.
    if (!paused && !_appFocused && Engine::Runtime::Current().IsFocused()) {
        _appFocused = true;
        Log::Info(Logs::GAZE, "resumed with focus but no focus callback — gaze back on");
    }
}

void VRGazeManager::Interrupt()
{
    _dwell->Reset();
    if (_cursor)
        _cursor->SetShown(false);
    _highlight->Clear();
}

void VRGazeManager::RunGazeFrame()
{
    auto* camera = Engine::Camera::Main();
    if (!camera)
        return;
    Engine::Node& head = camera->GetNode();
    if (!_cursor)
        _cursor = std::make_unique<GazeCursor>(head);
    _cursor->SetShown(true);

    const auto target = GazeTarget::Along({head.Position(), head.Forward()});
    // Must come first, since the highlight asks for the clickable of this frame's leaf.
    _dwell->Track(target.Leaf);
    _highlight->Update(target.Leaf, _dwell->Clickable());
    _dwell->Advance();
    _cursor->Update(target.Depth, *_dwell);
}

} // namespace ViviruZI::XR
