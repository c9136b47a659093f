#include "Player/Overlays/Controls/ControlButton.h"

#include "Engine/Graphics/Gl/Texture.h"
#include "Toolkit/Text/Icons.h"

#include <fmt/format.h>

namespace ViviruZI::Player {

ControlButton::Look ControlButton::Muted(Engine::Color fill)
{
    return {.Glyph = Toolkit::Icons::VolumeMute, .Fill = fill};
}

ControlButton::Look ControlButton::Unmuted()
{
    return {.Glyph = Toolkit::Icons::VolumeUp};
}

ControlButton::Look ControlButton::Subtitles(bool enabled)
{
    return {.Glyph = Toolkit::Icons::ClosedCaptioning,
            .Fill = enabled ? std::optional(Engine::Colors::White) : std::nullopt};
}

ControlButton::ControlButton(std::string_view name, const Look& look)
{
    SetName(name);
    AddClass("player-overlay__button");
    _icon = Add<Toolkit::Label>().WithClass("player-fa-icon player-overlay__button-icon").Unpickable();
    _picture = Add().WithClass("player-overlay__button-picture").Unpickable();
    Show(look);
}

void ControlButton::Show(const Look& look)
{
    const bool hasPicture = !look.Picture.empty();
    _icon->SetText(look.Glyph);
    _icon->SetDisplayed(!hasPicture);
    _picture->SetDisplayed(hasPicture);
    if (hasPicture)
        _picture->Style().SetBackgroundImage(
            Engine::Texture::FromAsset(fmt::format("images/player/{}.png", look.Picture)));

    SetClass("overlay-btn--muted", look.Fill.has_value());
    if (look.Fill)
        Style().SetBackgroundColor(*look.Fill);
    else
        Style().Clear(Toolkit::Property::BackgroundColor);
}

void ControlButton::Toggles(bool state, Look whenOn, Look whenOff, std::function<void(bool)> toggled)
{
    _state = state;
    Show(_state ? whenOn : whenOff);
    OnClick([this, whenOn = std::move(whenOn), whenOff = std::move(whenOff), toggled = std::move(toggled)] {
        _state = !_state;
        Show(_state ? whenOn : whenOff);
        toggled(_state);
    });
}

} // namespace ViviruZI::Player
