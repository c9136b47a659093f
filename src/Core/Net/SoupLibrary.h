#pragma once

#include "Core/LazyLibrary.h"

namespace ViviruZI::inline Core {

/// libsoup, which is opened with the first WebSocket or server: when it cannot be, a socket stops with a failure that
/// names it, and a server throws a `std::runtime_error` that does.
extern const LazyLibrary SoupLibrary;

} // namespace ViviruZI::inline Core
