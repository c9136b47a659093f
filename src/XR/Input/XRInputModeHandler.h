#pragma once

#include "Core/Event.h"
#include "Core/Json/JsonFwd.h"
#include "Engine/Scene/Component.h"

namespace ViviruZI::XR {

enum class InputMode { Controller, Gaze, Voice };
EnumTable DescribeEnum(InputMode);

/// Follows the controllers' presence and announces the mode, for a scene that wants events rather than
/// `InputModeService`'s answers.
class XRInputModeHandler : public Engine::Component {
public:
    static constexpr float PollIntervalSeconds = 3;

    InputMode CurrentMode() const { return _currentMode; }
    void SetVoiceMode(bool active);

    Event<InputMode> ModeChanged;

private:
    void OnEnable() override { Poll(); }
    void Update() override;
    void Poll();
    void UpdateModeFromControllers();
    void SetMode(InputMode mode);

    InputMode _currentMode = InputMode::Controller;
    bool _voiceModeActive = false;
    float _nextPoll = 0;
};

} // namespace ViviruZI::XR
