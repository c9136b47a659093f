#pragma once

#include "Core/Async/Task.h"
#include "Platform/PlatformClient.h"

namespace ViviruZI::Application {

class MenuSurface;
class Navigator;

/// What the migration does once the first screen is up. Copies share everything.
struct MigrationHooks {
    Platform::PlatformAdapters Adapters;
    std::shared_ptr<Platform::PlatformClient> Client;
    std::shared_ptr<Application::Navigator> Navigator;
    std::shared_ptr<MenuSurface> Menu;
    bool IsAnonymous = false;
    /// Ends every hook.
    CancellationToken Token;

    /// Starts the hooks that apply to this device, and does not wait for them.
    void Start() const;
};

/// Brings an older version's session in from the internal storage, and then holds the user on a notice until it has
/// been restored online.
Task<> MoveLightDataAndRestoreAsync(MigrationHooks hooks);

/// While a session that was carried over leaves an iOS device on Welcome, says that it needs the network and keeps
/// trying to restore it.
Task<> RetryDeviceRestoreOnIosIfNeeded(MigrationHooks hooks);

} // namespace ViviruZI::Application
