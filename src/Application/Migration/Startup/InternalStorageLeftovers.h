#pragma once

#include "Core/Async/Task.h"
#include "Platform/PlatformClient.h"

/// What a launch without the external storage wrote to the internal files folder.
namespace ViviruZI::Application::InternalStorageLeftovers {

/// Keeps the newer of the two sets of device state, merges the unsent attempts into the data root's queue, and removes
/// the internal copies. A failure is logged, and leaves the rest for the next start.
Task<> RecoverAsync(Platform::PlatformAdapters adapters);

} // namespace ViviruZI::Application::InternalStorageLeftovers
