#pragma once

#include "Core/Event.h"
#include "Engine/Scene/Component.h"
#include "Player/Overlays/Controls/ControlButton.h"
#include "Player/Overlays/HeadsetFeedback.h"
#include "Player/Overlays/OverlayDocument.h"

#include <optional>

namespace ViviruZI::Player {

class ButtonFan;

/// The control menu of a run on a headset: a fan of buttons that appears at the user's feet when they look down.
/// Add it to a scene object of its own and call `Init`. It only reports presses; acting on them is the owner's.
class PlayerOverlayVR : public Engine::Component {
public:
    /// How much of the gaze must point down to show the menu, and to keep it.
    static constexpr float LookDownThreshold = 0.5f;
    static constexpr float LookUpThreshold = 0.4f;
    static constexpr float MenuDistance = 2;
    static constexpr float MenuAngleDeg = 72;
    static constexpr float FadeSpeed = 4;

    struct Options {
        bool HasPdf = false;
        bool HasSubtitles = false;
        /// The background of a button whose function is switched off.
        Engine::Color MutedBgColor = Engine::Colors::White;
        bool StartMuted = false;
        bool StartSubtitlesEnabled = false;
        bool StartStereoEnabled = true;
        std::shared_ptr<IHapticService> Haptics;
        std::shared_ptr<IAudioFeedbackService> Audio;
        bool CloseOnly = false;
    };

    Event<> OnReplayScene;
    Event<> OnOpenPdf;
    /// These four carry the new state.
    Event<bool> OnToggleMute;
    Event<bool> OnToggleSubtitles;
    Event<bool> OnToggleStereo;
    Event<bool> OnToggleScreenCurved;
    Event<> OnClose;
    Event<bool> OnVisibilityChanged;

    void Init(const Options& options);

    /// False hides the menu at once. True does nothing: only looking down shows it.
    void SetVisible(bool visible);

    /// Both buttons start hidden.
    void SetStereoButtonVisible(bool visible);
    void SetCurvatureButtonVisible(bool visible);

    bool ScreenCurved() const { return _screenCurved; }
    /// Back to curved, without an event.
    void ResetCurvature();

    /// Destroys the menu together with the scene object that it was added to.
    void Dispose();

private:
    void Update() override;
    void OnDestroy() override { _document.reset(); }

    void AddSceneButtons(const Options& options);
    Toolkit::Ref<ControlButton> AddButton(std::string_view name, const ControlButton::Look& look);
    void SetScreenCurved(bool curved);
    void PlaceBelow(const Engine::Node& head);
    void SetOpacity(float opacity);

    std::optional<OverlayDocument> _document;
    HeadsetFeedback _feedback;
    Toolkit::Ref<ButtonFan> _fan;
    Toolkit::Ref<ControlButton> _stereoBtn;
    Toolkit::Ref<ControlButton> _curvatureBtn;
    bool _screenCurved = true;
    bool _isVisible = false;
    float _currentOpacity = 0;
};

} // namespace ViviruZI::Player
