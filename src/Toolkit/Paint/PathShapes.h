#pragma once

#include "Toolkit/Paint/Painter.h"

namespace ViviruZI::Toolkit {

/// Triangles for the area that the contours wind around, with a smoothed edge.
void FillPath(UiMesh& mesh, std::span<const Contour> path, Color color);

void StrokeContour(UiMesh& mesh, const Contour& contour, const StrokeStyle& style);

} // namespace ViviruZI::Toolkit
