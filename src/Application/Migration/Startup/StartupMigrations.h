#pragma once

#include "Core/Async/Task.h"
#include "Platform/PlatformClient.h"

namespace ViviruZI::Application {

/// Brings whatever earlier launches and versions left up to date, before anything else reads the data root.
/// A step that fails is logged, and holds up neither the others nor the start.
Task<> RunStartupMigrationsAsync(Platform::PlatformAdapters adapters);

} // namespace ViviruZI::Application
