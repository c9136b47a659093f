#pragma once

#include "Player/Overlays/OverlayDocument.h"
#include "Toolkit/Controls/Label.h"

#include <string>

namespace ViviruZI::Player {

/// The pill that shows the current subtitle. Where it sits is up to the flat and the VR overlay.
class SubtitleOverlay {
public:
    virtual ~SubtitleOverlay() = default;

    /// Takes a cue as SubRip writes it; an empty one hides the pill.
    void SetText(const std::string& text);
    /// Switching on does not bring the last cue back.
    void SetEnabled(bool enabled);

    void Dispose() { _document.Dispose(); }

protected:
    SubtitleOverlay(std::string name, const Toolkit::PanelSettings& settings, bool enabled);

    OverlayDocument _document;
    Toolkit::Ref<> _container;

private:
    Toolkit::Ref<Toolkit::Label> _label;
    bool _enabled;
};

} // namespace ViviruZI::Player
