#include "Toolkit/Panels/PanelSettings.h"

#include <cmath>

namespace ViviruZI::Toolkit {

float PanelSettings::ScaleOn(Vec2 screenSize, float screenDpi) const
{
    const Vec2 fit = glm::max(screenSize, 1.0f) / ReferenceSize;
    switch (Mode) {
    case Modes::ScaledToScreen: return Scale * std::pow(fit.x, 1 - Match) * std::pow(fit.y, Match);
    case Modes::PhysicalSize: return Scale * screenDpi / ReferenceDpi;
    default: return Scale;
    }
}

} // namespace ViviruZI::Toolkit
