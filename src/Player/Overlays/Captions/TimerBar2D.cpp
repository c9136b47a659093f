#include "Player/Overlays/Captions/TimerBar2D.h"

namespace ViviruZI::Player {

TimerBar2D::TimerBar2D(Engine::Color primaryColor)
    : TimerBar("TimerBar2D", OverlayDocument::FlatSettings(), {BarWidth, BarHeight}, BarRadius, primaryColor)
{
    _document.Root()->Style().SetJustifyContent(Toolkit::Justify::FlexEnd).SetAlignItems(Toolkit::Align::Center);
    _container->Style().SetMarginBottom(BottomOffset);
}

} // namespace ViviruZI::Player
