#pragma once

#include "Application/Presentation/Navigation/PresenterDependencies.h"
#include "Core/Async/Task.h"

namespace ViviruZI::Application {

/// Ends the session. A shared device then returns to its own mode, any other to Welcome.
namespace EndSessionFlow {
Task<> RunAsync(PresenterDependencies deps);
}

/// The user signs out, or on a group device makes room for the next member. The home filters go with them.
namespace SignOutFlow {
Task<> RunAsync(PresenterDependencies deps);
}

} // namespace ViviruZI::Application
