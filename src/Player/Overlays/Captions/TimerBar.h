#pragma once

#include "Player/Overlays/OverlayDocument.h"

#include <string>

namespace ViviruZI::Player {

/// A track whose fill shrinks as an element's timer runs down. It is hidden until the first `SetProgress`.
class TimerBar {
public:
    virtual ~TimerBar() = default;

    /// Shows the bar with the fraction of the time that remains.
    void SetProgress(float ratio);
    void Hide();

    /// Its destruction does the same, and that is how the run lets it go.
    void Dispose() { _document.Dispose(); }

protected:
    TimerBar(std::string name, const Toolkit::PanelSettings& settings, Engine::Vec2 size, float radius,
             Engine::Color primaryColor);

    OverlayDocument _document;
    Toolkit::Ref<> _container;

private:
    Toolkit::Ref<> _fill;
};

} // namespace ViviruZI::Player
