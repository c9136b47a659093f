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
    /// Switched on in the middle of a cue, the pill shows that cue at once.
    void SetEnabled(bool enabled);
    /// Shows a message in place of the cues for the rest of the run, whether subtitles are on or not.
    void ShowNotice(const std::string& text);

    /// Its destruction does the same, and that is how the run lets it go.
    void Dispose() { _document.Dispose(); }

protected:
    SubtitleOverlay(std::string name, const Toolkit::PanelSettings& settings, bool enabled);

    OverlayDocument _document;
    Toolkit::Ref<> _container;

private:
    void Show();

    Toolkit::Ref<Toolkit::Label> _label;
    /// The cue being spoken, shown or not.
    std::string _cue;
    std::string _notice;
    bool _enabled;
};

} // namespace ViviruZI::Player
