#pragma once

namespace ViviruZI::Engine {

/// Keeps the graphics and OpenXR drivers that are loaded now until the process ends. They hold a little memory for
/// good, which a leak checker would report, and could not put a name to, once they had been unloaded.
void KeepDriversLoaded();

} // namespace ViviruZI::Engine
