#pragma once

#include "Engine/Scene/Node.h"

namespace ViviruZI::Application {

/// Gives the main camera its evening sky, and builds the floor that the user stands on.
Engine::Node& BuildVRSurroundings();

} // namespace ViviruZI::Application
