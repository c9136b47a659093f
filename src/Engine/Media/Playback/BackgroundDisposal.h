#pragma once

#include <memory>

namespace ViviruZI::Engine {

/// Lets go of an object on another thread, then gives the freed memory back to the system. Stopping a decoder waits
/// for the frames it is working on, which is longer than a frame of ours may take.
void DisposeInBackground(std::shared_ptr<void> object);

} // namespace ViviruZI::Engine
