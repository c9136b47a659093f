#pragma once

#include "Toolkit/ComputedStyle.h"
#include "Toolkit/Paint/UiMesh.h"

namespace ViviruZI::Toolkit {

/// Adds an element's shadow, background colour, picture or gradient, and borders.
void PaintBox(UiMesh& mesh, const ComputedStyle& style, Vec2 size);

} // namespace ViviruZI::Toolkit
