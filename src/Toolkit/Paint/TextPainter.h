#pragma once

#include "Toolkit/Paint/UiMesh.h"
#include "Toolkit/Text/TextContent.h"

namespace ViviruZI::Toolkit {

/// Adds a quad for each glyph, and the lines under and through them.
void PaintText(UiMesh& mesh, const PlacedText& text, const ComputedStyle& style);

} // namespace ViviruZI::Toolkit
