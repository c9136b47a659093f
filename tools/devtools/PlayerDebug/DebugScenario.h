#pragma once

#include "Data/Playback/PlaybackScenario.h"

namespace ViviruZI::DevTools {

/// Two scenes without media that show every layout and most kinds of element, all round the viewer.
PlaybackScenario CreateTestScenario();

} // namespace ViviruZI::DevTools
