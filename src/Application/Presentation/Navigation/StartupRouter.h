#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Async/Task.h"

namespace ViviruZI::Platform {
struct DeviceStartupResult;
}

namespace ViviruZI::Application {

/// Chooses the first screen. Whatever goes wrong, that is Welcome; only the token leaves the menu empty.
Task<> PerformStartupAsync(PresenterDependencies deps, CancellationToken token);

/// Opens the screen that a check of the device has chosen.
void ResetToStartupScreen(INavigator& navigator, const Platform::DeviceStartupResult& result);

} // namespace ViviruZI::Application
