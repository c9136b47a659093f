/*
 * Polls which controllers are registered and turns that into an input mode. Voice mode holds
 * polling off until it ends, and then the controllers are asked at once. Every change passes
 * through SetMode, which raises the event only when the mode differs.
 */
#include "XR/Input/XRInputModeHandler.h"

#include "Core/Json/EnumTable.h"
#include "Core/Log.h"
#include "Engine/Runtime/Time.h"
#include "XR/Input/ControllerPresence.h"

namespace ViviruZI::XR {

EnumTable DescribeEnum(InputMode)
{
    using enum InputMode;
    return {"InputMode", {{Controller, "Controller"}, {Gaze, "Gaze"}, {Voice, "Voice"}}};
}

void XRInputModeHandler::SetVoiceMode(bool active)
{
    _voiceModeActive = active;
    if (active)
        SetMode(InputMode::Voice);
    else
        UpdateModeFromControllers();
}

void XRInputModeHandler::Update()
{
    if (Engine::Time::ScaledTime() >= _nextPoll)
        Poll();
}

void XRInputModeHandler::Poll()
{
    _nextPoll = Engine::Time::ScaledTime() + PollIntervalSeconds;
    if (!_voiceModeActive)
        UpdateModeFromControllers();
}

void XRInputModeHandler::UpdateModeFromControllers()
{
    const auto& presence = ControllerPresence::Current();
    // One registered controller is enough, even untracked, whereas InputModeService wants it
    // active as well.
    const bool any = presence.IsRegistered(ControllerHand::Left) || presence.IsRegistered(ControllerHand::Right);
    SetMode(any ? InputMode::Controller : InputMode::Gaze);
}

void XRInputModeHandler::SetMode(InputMode mode)
{
    // The mode starts as Controller, so a first poll that finds one raises nothing.
    if (mode == _currentMode)
        return;
    // The exchange stores the new mode before the event, so a listener that reads CurrentMode sees
    // it.
    Log::Info("[XRInputModeHandler] {} → {}", std::exchange(_currentMode, mode), mode);
    ModeChanged.Raise(mode);
}

} // namespace ViviruZI::XR
