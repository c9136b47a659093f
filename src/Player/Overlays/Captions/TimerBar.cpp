#include "Player/Overlays/Captions/TimerBar.h"

#include "Engine/Math/Scalars.h"

namespace ViviruZI::Player {

using Toolkit::Percent;

TimerBar::TimerBar(std::string name, const Toolkit::PanelSettings& settings, Engine::Vec2 size, float radius,
                   Engine::Color primaryColor)
    : _document(std::move(name), settings, OverlayOrder::TimerBar)
{
    _document.SetReceivesInput(false);
    _container = _document.Root()->Add().WithClass("timer-bar").Unpickable();
    _container->Style()
        .SetSize(size.x, size.y)
        .SetBackgroundColor({1, 1, 1, 0.5f})
        .SetBorderRadius(radius)
        .SetOverflow(Toolkit::Overflow::Hidden);

    _fill = _container->Add().WithClass("timer-bar__fill").Unpickable();
    _fill->Style().SetSize(Percent(100), Percent(100)).SetBackgroundColor(primaryColor);
    Hide();
}

void TimerBar::SetProgress(float ratio)
{
    if (!_container)
        return;
    _container->SetDisplayed(true);
    _fill->Style().SetWidth(Percent(Engine::Clamp01(ratio) * 100));
}

void TimerBar::Hide()
{
    if (_container)
        _container->SetDisplayed(false);
}

} // namespace ViviruZI::Player
