#pragma once

#include "Engine/Input/InputEvents.h"

#include <optional>

union SDL_Event;

namespace ViviruZI::Engine {

/// Nothing for an event that is not input, or input that the engine has no use for.
std::optional<InputEvent> TranslateInput(const SDL_Event& event, PixelSize windowSize);

} // namespace ViviruZI::Engine
