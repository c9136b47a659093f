#pragma once

#include "Lightmaps.h"

namespace ViviruZI::Rooms {

/// Writes the frames of a view to its output, one after the other, as bare 8-bit RGB.
void Film(const World& world, const Lightmaps& lightmaps, const View& view);

} // namespace ViviruZI::Rooms
