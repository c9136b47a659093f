#include "Player/Overlays/Captions/SubtitleOverlay2D.h"

namespace ViviruZI::Player {

SubtitleOverlay2D::SubtitleOverlay2D(bool enabled)
    : SubtitleOverlay("SubtitleOverlay2D", OverlayDocument::FlatSettings(), enabled)
{
    ApplyOffset();
}

void SubtitleOverlay2D::SetTimerVisible(bool visible)
{
    _timerVisible = visible;
    ApplyOffset();
}

void SubtitleOverlay2D::SetMenuOpen(bool open)
{
    _menuOpen = open;
    ApplyOffset();
}

void SubtitleOverlay2D::ApplyOffset()
{
    const float withoutMenu = _timerVisible ? BottomOffsetWithTimer : BottomOffsetNoTimer;
    if (_container)
        _container->Style().SetMarginBottom(_menuOpen ? BottomOffsetMenuOpen : withoutMenu);
}

} // namespace ViviruZI::Player
