#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI::ButtonHover {

/// On a headset, darkens a button whose background is set in code while the pointer is over it.
void ApplyDarken(const Ref<>& button, Color background);

/// Sets the background and applies the darkening.
void Fill(const Ref<>& button, Color background);

} // namespace ViviruZI::UI::ButtonHover
