#pragma once

#include "Core/LazyLibrary.h"

namespace ViviruZI::Engine::Detail {

/// libgstreamer, the first of GStreamer's libraries that the program opens: when one of them cannot be, starting the
/// media stack fails with an `RtcLibraryMissing` that names it.
extern const LazyLibrary Gstreamer;

/// Opens all of GStreamer's libraries that the program calls, so that a missing one fails the call that starts the
/// media stack (`EnsureGstreamer`) rather than a callback on one of the stack's threads.
void OpenGstreamerLibraries();

} // namespace ViviruZI::Engine::Detail
