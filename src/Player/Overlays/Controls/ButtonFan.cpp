#include "Player/Overlays/Controls/ButtonFan.h"

#include "Engine/Math/Scalars.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Player {

using Engine::Vec2;

std::vector<Vec2> ButtonFan::Offsets(std::size_t count)
{
    const float step = Engine::Pi / static_cast<float>(count + 1);
    const float radius = std::max(FanRadiusMin, SpacingMin / (2 * std::sin(step / 2)));
    std::vector<Vec2> offsets;
    for (std::size_t k = 1; k <= count; ++k) {
        const float angle = static_cast<float>(k) * step;
        offsets.emplace_back(-radius * std::cos(angle), -radius * std::sin(angle));
    }
    return offsets;
}

ButtonFan::ButtonFan()
{
    AddClass("player-overlay__fan");
    SetPickable(false);
}

void ButtonFan::SetExpanded(bool expanded)
{
    _isExpanded = expanded;
    Arrange();
}

void ButtonFan::SetShown(const Toolkit::Ref<>& button, bool shown)
{
    if (!button)
        return;
    button->SetDisplayed(shown);
    // A tick later, so that a button that has just appeared glides to its place too.
    NextTick([this] { Arrange(); });
}

void ButtonFan::SetInteractive(bool interactive)
{
    for (const auto& button : Children())
        button->SetPickable(interactive);
}

void ButtonFan::Arrange()
{
    auto buttons = Children();
    std::erase_if(buttons, [](const auto& button) { return !button->IsDisplayed(); });
    const auto offsets = Offsets(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        const Vec2 place = _isExpanded ? offsets[i] : Vec2(0);
        buttons[i]->Style().SetLeft(place.x).SetTop(place.y).SetOpacity(_isExpanded ? 1 : 0);
    }
}

} // namespace ViviruZI::Player
