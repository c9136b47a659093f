#pragma once

namespace ViviruZI::Engine {

/// Keeps the graphics and OpenXR drivers that are loaded now until the process ends. They hold a little memory for
/// good, which a leak checker would report, and could not put a name to, once they had been unloaded.
void KeepDriversLoaded();

/// Loads the small GLX library, for good, so that the GL dispatcher's check for it is cheap; see the definition.
void KeepGlxLibraryLoaded();

/// Starts loading the X display's GL driver on a worker, for the first desktop window to find it loaded. Does nothing
/// when no X display is named, or once it has started. Called on the main thread, before anything else speaks to X.
void LoadGraphicsDriverAhead();

/// Until the driver that `LoadGraphicsDriverAhead` started loading is in, if it started one. Called once the window's
/// video has started.
void AwaitGraphicsDriver();

} // namespace ViviruZI::Engine
