#pragma once

#include "Core/Async/Cancellation.h"
#include "Core/Async/Task.h"
#include "Core/Event.h"
#include "Platform/PlatformConfig.h"

#include <memory>

namespace ViviruZI::inline Core {
class Sealer;
}

namespace ViviruZI::inline Data {
class IDownloader;
class IFileSystem;
class IHttpClient;
class INetworkChecker;
class IRemoteStreamingProvider;
class ITokenStorage;
class IVoiceModelStore;
} // namespace ViviruZI::inline Data

namespace ViviruZI::Platform {

class AttemptStateReporter;
class IAuthService;
class ICohortService;
class IContentService;
class IDeviceService;
class IDownloadService;
class IEventService;
class IRemoteSessionCoordinator;
class IRoleplayService;
class ScenarioStatusReporter;
class SessionRestorer;
class SessionState;
class TokenManager;

/// What the platform layer needs of the device.
struct PlatformAdapters {
    std::shared_ptr<IHttpClient> HttpClient;
    std::shared_ptr<IFileSystem> FileSystem;
    std::shared_ptr<IDownloader> Downloader;
    std::shared_ptr<ITokenStorage> TokenStorage;
    std::shared_ptr<INetworkChecker> NetworkChecker;
    std::shared_ptr<Core::Sealer> Sealer;
    /// These two are null in builds without the feature.
    std::shared_ptr<IRemoteStreamingProvider> RemoteStreamingProvider;
    std::shared_ptr<IVoiceModelStore> VoiceModelStore;
};

/// The one object through which the application reaches the platform. It builds the services, wires them together
/// and owns them; include a service's interface from Platform/Services to use it. Own it by `shared_ptr`.
class PlatformClient : public std::enable_shared_from_this<PlatformClient> {
public:
    PlatformClient(PlatformAdapters adapters, const PlatformConfig& config);
    ~PlatformClient();

    /// True when the user who left was anonymous.
    Event<bool> SignedOut;
    /// The platform refused to prolong an anonymous session.
    Event<> AnonymousAccessEnded;

    const std::shared_ptr<IAuthService>& Auth() const { return _authService; }
    const std::shared_ptr<IContentService>& Content() const { return _contentService; }
    const std::shared_ptr<IDownloadService>& Downloads() const { return _downloadService; }
    const std::shared_ptr<IVoiceModelStore>& VoiceModels() const { return _voiceModelStore; }
    const std::shared_ptr<IEventService>& Events() const { return _eventService; }
    const std::shared_ptr<IDeviceService>& Device() const { return _deviceService; }
    const std::shared_ptr<ICohortService>& Cohorts() const { return _cohortService; }
    const std::shared_ptr<IRoleplayService>& Roleplay() const { return _roleplayService; }
    const std::shared_ptr<IRemoteSessionCoordinator>& Remote() const { return _remoteCoordinator; }
    const std::shared_ptr<SessionState>& Session() const { return _sessionState; }
    const std::shared_ptr<INetworkChecker>& Network() const { return _networkChecker; }

    /// Restores the stored session; true when there is one now. Never fails.
    Task<bool> InitializeAsync(CancellationToken ct = {});
    /// As `InitializeAsync`, after a data migration has rewritten the tokens and the downloads.
    Task<bool> ReloadSessionAsync(CancellationToken ct = {});
    /// Ends the session on this device only. Queued attempts stay queued, with the tokens they were recorded under.
    void SignOut();

    /// Start and stop everything that reports to a classroom.
    void StartRemote();
    void StopRemote();

private:
    void OnConnectivityChanged(bool isConnected);

    std::shared_ptr<INetworkChecker> _networkChecker;
    std::shared_ptr<TokenManager> _tokenManager;
    std::shared_ptr<SessionState> _sessionState;
    std::shared_ptr<IAuthService> _authService;
    std::shared_ptr<SessionRestorer> _sessionRestorer;
    std::shared_ptr<IVoiceModelStore> _voiceModelStore;
    std::shared_ptr<IDownloadService> _downloadService;
    std::shared_ptr<IContentService> _contentService;
    std::shared_ptr<IEventService> _eventService;
    std::shared_ptr<IDeviceService> _deviceService;
    std::shared_ptr<ICohortService> _cohortService;
    std::shared_ptr<IRoleplayService> _roleplayService;
    std::shared_ptr<IRemoteSessionCoordinator> _remoteCoordinator;
    std::shared_ptr<ScenarioStatusReporter> _scenarioStatusReporter;
    std::shared_ptr<AttemptStateReporter> _attemptStateReporter;
    Subscriptions _subscriptions;
};

} // namespace ViviruZI::Platform
