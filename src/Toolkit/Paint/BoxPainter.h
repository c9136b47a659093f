#pragma once

#include "Toolkit/Paint/UiMesh.h"
#include "Toolkit/Style/ComputedStyle.h"

namespace ViviruZI::Toolkit {

/// Adds an element's shadow, background colour, picture or gradient, and borders.
void PaintBox(UiMesh& mesh, const ComputedStyle& style, Vec2 size);

} // namespace ViviruZI::Toolkit
