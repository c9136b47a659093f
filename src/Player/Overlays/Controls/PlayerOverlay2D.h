#pragma once

#include "Core/Event.h"
#include "Player/Overlays/Controls/ControlButton.h"
#include "Player/Overlays/OverlayDocument.h"

namespace ViviruZI::Player {

/// The collapsible control bar of a run on phones and tablets. It only reports presses; acting on them is the owner's.
class PlayerOverlay2D {
public:
    struct Options {
        bool HasPdf = false;
        bool HasSubtitles = false;
        /// The background of a button whose function is switched off.
        Engine::Color MutedBgColor = Engine::Colors::White;
        bool StartMuted = false;
        bool StartGyroEnabled = false;
        bool HasGyro = false;
        bool StartSubtitlesEnabled = false;
    };

    Event<> OnReplayScene;
    Event<> OnOpenPdf;
    Event<> OnToggleZoom;
    /// These four carry the new state.
    Event<bool> OnToggleMute;
    Event<bool> OnToggleGyro;
    Event<bool> OnToggleSubtitles;
    Event<bool> OnToggleCollapsed;
    Event<> OnClose;

    explicit PlayerOverlay2D(const Options& options);

    /// Raises no event.
    void SetZoomState(bool isZoomed);
    void SetGyroButtonVisible(bool visible);
    void SetVisible(bool visible);

    /// Its destruction does the same, and that is how the run lets it go.
    void Dispose() { _document.Dispose(); }

private:
    void AddButtons(const Options& options);
    void ToggleCollapsed();

    OverlayDocument _document;
    Toolkit::Ref<ControlButton> _toggleBtn;
    Toolkit::Ref<> _buttonGroup;
    Toolkit::Ref<ControlButton> _gyroBtn;
    Toolkit::Ref<ControlButton> _zoomBtn;
    bool _isZoomed = false;
    bool _isCollapsed = false;
};

} // namespace ViviruZI::Player
