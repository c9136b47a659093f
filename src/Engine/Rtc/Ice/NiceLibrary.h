#pragma once

#include "Core/LazyLibrary.h"

namespace ViviruZI::Engine::Detail {

/// The ICE agent's own library, which the stack's ICE elements have opened by the time a call reaches its agent: the
/// few of its functions that steer a running agent are called through this.
extern const LazyLibrary Nice;

} // namespace ViviruZI::Engine::Detail
