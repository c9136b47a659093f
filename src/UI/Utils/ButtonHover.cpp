/*
 * Gives buttons a background set in code and, on a headset only, swaps it for a darker shade
 * between pointer enter and leave; `Fill` paints first and then leaves the handlers to
 * `ApplyDarken`.
 */
#include "UI/Utils/ButtonHover.h"

#include "UI/Utils/FormFactor.h"

namespace ViviruZI::UI::ButtonHover {

void ApplyDarken(const Ref<>& button, Color background)
{
    if (!button || CurrentFormFactor() != FormFactor::VR)
        return;

    // A channel of 0.8 becomes 0.6, while alpha is kept, so a translucent button stays as
    // translucent.
    constexpr float Shade = 0.75f;
    const Color hovered{background.R * Shade, background.G * Shade, background.B * Shade, background.A};
    button->On<Toolkit::PointerEnterEvent>([=] { button->Style().SetBackgroundColor(hovered); });
    button->On<Toolkit::PointerLeaveEvent>([=] { button->Style().SetBackgroundColor(background); });
}

void Fill(const Ref<>& button, Color background)
{
    button->Style().SetBackgroundColor(background);
    ApplyDarken(button, background);
}

} // namespace ViviruZI::UI::ButtonHover
