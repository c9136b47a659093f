#include "Player/Overlays/Captions/SubtitleOverlayVR.h"

namespace ViviruZI::Player {

SubtitleOverlayVR::SubtitleOverlayVR(bool enabled)
    : SubtitleOverlay("SubtitleOverlayVR", Toolkit::PanelSettings::World(PixelsPerUnit, Engine::Vec2(PanelW, PanelH)),
                      enabled)
{
    _document.Root()->AddClass("subtitle-overlay--vr");
    UpdateFollow(0);
}

} // namespace ViviruZI::Player
