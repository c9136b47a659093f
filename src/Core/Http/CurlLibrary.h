#pragma once

#include "Core/LazyLibrary.h"

namespace ViviruZI::inline Core {

/// libcurl, which is opened on the first request: when it cannot be, that request fails with an `HttpError` that names
/// it.
extern const LazyLibrary CurlLibrary;

} // namespace ViviruZI::inline Core
