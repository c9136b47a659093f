#pragma once

#include "Engine/Math/Color.h"
#include "Engine/Math/Geometry.h"

namespace ViviruZI::Engine {
class Texture;
}

// Panel coordinates are pixels from the root's top-left corner: x to the right, y downwards, z towards the viewer.
namespace ViviruZI::Toolkit {

using Engine::Color;
using Engine::Ray;
using Engine::Rect;
using Engine::Vec2;
using Engine::Vec3;

} // namespace ViviruZI::Toolkit
