/*
 * Works out how many screen pixels make a panel pixel.
 */
#include "Toolkit/Panels/PanelSettings.h"

#include <cmath>

namespace ViviruZI::Toolkit {

float PanelSettings::ScaleOn(Vec2 screenSize) const
{
    if (Mode != Modes::ScaledToScreen)
        return Scale;
    const Vec2 fit = glm::max(screenSize, 1.0f) / ReferenceSize;
    // A geometric blend: fits of 2 and 1 at match 0.5 give about 1.41.
    return Scale * std::pow(fit.x, 1 - Match) * std::pow(fit.y, Match);
}

} // namespace ViviruZI::Toolkit
