#pragma once

#include "Engine/Graphics/Image.h"
#include "Engine/Scene/Node.h"

namespace ViviruZI::DevTools {

/// A panorama with a line every 15 degrees, against which angles can be read.
Engine::Image MakeGridPanorama();

/// Draws a panel's axes, and a line from it to the sphere's centre. They end with the panel.
void AddPanelGizmos(Engine::Node& panel, Engine::Vec3 sphereCentre);

} // namespace ViviruZI::DevTools
