#pragma once

#include "Engine/Graphics/Image.h"

namespace ViviruZI::AvatarService::Face {

/// A simple face whose mouth opens with the level of the voice, from 0 to about 0.3.
Engine::Image Draw(int width, int height, float level, double seconds);

} // namespace ViviruZI::AvatarService::Face
