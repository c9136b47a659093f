#include "Player/Overlays/Captions/TimerBarVR.h"

namespace ViviruZI::Player {

TimerBarVR::TimerBarVR(Engine::Color primaryColor)
    : TimerBar("TimerBarVR", Toolkit::PanelSettings::World(PixelsPerUnit, Engine::Vec2(BarPx, BarHpx)), {BarPx, BarHpx},
               BarRadius, primaryColor)
{
    UpdateFollow(0);
}

} // namespace ViviruZI::Player
