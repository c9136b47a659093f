/*
 * Builds the services of the platform layer from the given adapters, wires them together and
 * drives the session as a whole. Construction runs from the token manager, API client and storage
 * up to the classroom services, since later ones take earlier ones as arguments. Events from below
 * are either passed on to the client's own events or used to send the queued attempts. A flush is
 * started in three situations: after a sign-in, when the connection returns, and after a restore
 * that began with a valid token.
 */
#include "Platform/PlatformClient.h"

#include "Core/Log.h"
#include "Core/Required.h"
#include "Data/Remote/NullStreamingProvider.h"
#include "Data/Services/NullVoiceModelStore.h"
#include "Platform/Attempts/EventService.h"
#include "Platform/Auth/AuthService.h"
#include "Platform/Auth/SessionRestorer.h"
#include "Platform/Classroom/AttemptStateReporter.h"
#include "Platform/Classroom/CohortService.h"
#include "Platform/Classroom/RemoteSessionCoordinator.h"
#include "Platform/Content/ContentService.h"
#include "Platform/Device/DeviceService.h"
#include "Platform/Downloads/DownloadService.h"
#include "Platform/Downloads/ScenarioStatusReporter.h"
#include "Platform/Internal/Guarded.h"
#include "Platform/Internal/StorageService.h"
#include "Platform/LogCategories.h"
#include "Platform/Roleplay/RoleplayService.h"

namespace ViviruZI::Platform {
namespace {

/// Nothing is built until all that is required is there.
PlatformAdapters Completed(PlatformAdapters adapters, const PlatformConfig& config)
{
    // The required adapters are checked before the first service exists, so a missing one fails
    // the constructor with nothing half built.
    Required(adapters.HttpClient, "httpClient");
    Required(adapters.FileSystem, "fileSystem");
    Required(adapters.Downloader, "downloader");
    Required(adapters.TokenStorage, "tokenStorage");
    Required(adapters.NetworkChecker, "networkChecker");
    Required(adapters.Sealer, "sealer");
    if (!config.Device)
        throw std::invalid_argument("Device info is required");

    // Optional adapters get a null object, so the services below can be given a provider and a
    // store without testing for their absence.
    if (!adapters.RemoteStreamingProvider)
        adapters.RemoteStreamingProvider = std::make_shared<NullStreamingProvider>();
    if (!adapters.VoiceModelStore)
        adapters.VoiceModelStore = std::make_shared<NullVoiceModelStore>();
    return adapters;
}

} // namespace

PlatformClient::PlatformClient(PlatformAdapters adapters, const PlatformConfig& config)
{
    adapters = Completed(std::move(adapters), config);
    _networkChecker = adapters.NetworkChecker;
    _voiceModelStore = adapters.VoiceModelStore;

    // Loads the stored pair at once, so `IsAccessTokenValid` can answer before `InitializeAsync`
    // runs. No event comes of it, as nobody can have subscribed yet.
    _tokenManager = std::make_shared<TokenManager>(adapters.TokenStorage);
    _sessionState = std::make_shared<SessionState>();
    const auto api = std::make_shared<GraphQLClient>(adapters.HttpClient, config.ApiUrl, config.RedactSecretsInLog);
    const auto storage = std::make_shared<StorageService>(
        adapters.FileSystem, adapters.FileSystem->GetPersistentDataPath(), adapters.Sealer);
    // The services share this copy, so the caller's configuration may go away after construction;
    // `Completed` has made sure that there is something to copy.
    const auto device = std::make_shared<DeviceInfo>(*config.Device);
    const auto auth = std::make_shared<AuthService>(api, _tokenManager, storage, _sessionState, _networkChecker, device,
                                                    config.AppId, config.AppSecret, config.AnonymousGroupNameEnabled);
    // The API client and the authentication service need each other. The client is therefore built
    // first without a token manager and gets it here, with the refresh callback, before the
    // constructor ends.
    api->SetTokenManager(_tokenManager, auth->RefreshCallback());
    _authService = auth;
    _sessionRestorer = std::make_shared<SessionRestorer>(auth, _tokenManager, _sessionState, _networkChecker);

    // Built before the content service and the status reporter, which both take it.
    _downloadService = std::make_shared<DownloadService>(adapters.Downloader, adapters.HttpClient, adapters.FileSystem,
                                                         storage, _networkChecker, config.ApiUrl,
                                                         config.PreferDirectUrlForSubtitles, _voiceModelStore);
    _contentService = std::make_shared<ContentService>(api, storage, _downloadService, _networkChecker,
                                                       config.ContentPollingIntervalMs, config.RoleplayEnabled);
    _eventService = std::make_shared<EventService>(api, _tokenManager, storage, _networkChecker, device);
    _deviceService = std::make_shared<DeviceService>(auth, _networkChecker, _sessionState);

    _cohortService = std::make_shared<CohortService>(api);
    _roleplayService = std::make_shared<RoleplayService>(api);
    _remoteCoordinator = std::make_shared<RemoteSessionCoordinator>(_deviceService, _cohortService,
                                                                    adapters.RemoteStreamingProvider, auth);
    _scenarioStatusReporter =
        std::make_shared<ScenarioStatusReporter>(_deviceService, _cohortService, _contentService, _downloadService);
    _attemptStateReporter = std::make_shared<AttemptStateReporter>(_cohortService, _deviceService, _eventService);

    // The handlers here capture `this`, so the subscriptions must not outlive the client. This one
    // covers sign-outs that start in the device service; `SignOut` raises the event itself.
    _subscriptions +=
        _deviceService->UserSignedOut.Subscribe([this](bool wasAnonymous) { SignedOut.Raise(wasAnonymous); });
    _subscriptions += auth->AnonymousAccessEnded.Subscribe([this] { AnonymousAccessEnded.Raise(); });
    _subscriptions += _networkChecker->OnConnectivityChanged.Subscribe(
        [this](bool isConnected) { OnConnectivityChanged(isConnected); });
    // Queued runs carry their own tokens, but a session that had been lost may have kept them waiting.
    _subscriptions += _tokenManager->SignedIn.Subscribe([this] {
        // `SetTokens` raises this event, while a renewal or a reload from storage does not.
        // Offline there is nothing to start: the connectivity handler flushes once the connection
        // is back.
        if (_networkChecker->IsConnected())
            _eventService->FlushPendingAttemptsAsync().Forget();
    });
    Log::Info(Logs::Plain, "PlatformClient initialized");
}

// Defaulted here, where the includes have made the service types complete.
PlatformClient::~PlatformClient() = default;

Task<bool> PlatformClient::InitializeAsync(CancellationToken ct)
{
    // Read before the restore, which may change the tokens. If it signs in anew through
    // `SetTokens`, the `SignedIn` handler already starts a flush; a pair that was valid from the
    // start raises no such event and needs the one below.
    const bool hadValidToken = _tokenManager->IsAccessTokenValid();
    const bool restored = co_await _sessionRestorer->Restore(ct);
    // The flush is not awaited, so a long queue does not hold up the start.
    if (restored && hadValidToken && _networkChecker->IsConnected())
        _eventService->FlushPendingAttemptsAsync().Forget();
    co_return restored;
}

Task<bool> PlatformClient::ReloadSessionAsync(CancellationToken ct)
{
    Log::Info(Logs::Plain, "Reloading session after data migration");
    // Has to precede `InitializeAsync`, which judges the session by the pair held in memory. It
    // also starts a new generation, so renewals asked for under the old pair are out of date.
    _tokenManager->ReloadFromStorage();
    const bool restored = co_await InitializeAsync(ct);
    // The session's result is already settled, so a failure here is logged and does not change it.
    // If the reconciliation throws, the cleanup after it is skipped for this time.
    try {
        co_await _downloadService->ReconcileInterruptedDownloadsAsync(ct);
        co_await _downloadService->CleanupTempFilesAsync(ct);
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Exception during post-migration download reconciliation", error);
    }
    co_return restored;
}

void PlatformClient::SignOut()
{
    Log::Info(Logs::Plain, "Signing out");
    // Read now, because the session state is emptied before the event that reports it.
    const bool wasAnonymous = _sessionState->IsAnonymous();
    // Polling stops before the content is cleared, so that it does not fetch the content back in.
    _contentService->StopPolling();
    // Failing to clear the content must not keep the user signed in, so the tokens are cleared
    // either way.
    try {
        _contentService->ClearContent();
    } catch (const std::exception& error) {
        LogFailure(Logs::Plain, "Could not clear the content; signing out all the same", error);
    }
    _tokenManager->Clear();
    _sessionState->Clear();
    Log::Info(Logs::Plain, "Sign out complete");
    // Raised last, when tokens and session state are both empty. `UserContextChanged` comes
    // earlier, from within the token manager's `Clear`.
    SignedOut.Raise(wasAnonymous);
}

void PlatformClient::StartRemote()
{
    _remoteCoordinator->Start();
    _scenarioStatusReporter->Start();
    _attemptStateReporter->Start();
}

void PlatformClient::StopRemote()
{
    // Stops in the reverse order of `StartRemote`, so the reporters end before the coordinator
    // that was started ahead of them.
    _attemptStateReporter->Stop();
    _scenarioStatusReporter->Stop();
    _remoteCoordinator->Stop();
}

void PlatformClient::OnConnectivityChanged(bool isConnected)
{
    // Losing the connection needs no action here; attempts stay queued until it returns.
    if (!isConnected)
        return;
    Log::Info(Logs::Plain, "Connectivity restored, flushing pending attempts");
    _eventService->FlushPendingAttemptsAsync().Forget();
}

} // namespace ViviruZI::Platform
