#pragma once

#include "Engine/Headset/Headset.h"

#include <memory>

namespace ViviruZI::Engine {

/// A real headset, drawn to with the current EGL context. Throws `std::runtime_error` with one line for the user.
std::unique_ptr<Headset> CreateOpenXrHeadset();

} // namespace ViviruZI::Engine
