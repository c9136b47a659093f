/*
 * Runs start-up as one coroutine and hands the finished platform client to the rest of the
 * application. Start launches it without waiting; it settles the storage root, starts the
 * features, fills the adapters, migrates old data and restores the session, in that order. A
 * standard exception on the way becomes a StartupFailure and marks the run as failed, unless the
 * component has been destroyed meanwhile. The client stays in a local variable until it is ready,
 * so callers of GetPlatform see either null or a client whose session step is over.
 */
#include "Application/Bootstrap/AppBootstrap.h"

#include "Application/LogCategories.h"

#include "AppConfig/FeaturesInitializer.h"
#include "Application/Bootstrap/DeviceIdentity.h"
#include "Application/ErrorReporting/CrashReportClient.h"
#include "Application/ErrorReporting/CrashReportingConfig.h"
#include "Application/ErrorReporting/SessionContextReporter.h"
#include "Application/Migration/MigrationRunner.h"
#include "Application/Migration/Startup/StartupMigrations.h"
#include "BackgroundDownloader/Downloader.h"
#include "Core/Crypto/FileKeyStore.h"
#include "Core/Crypto/Sealer.h"
#include "Core/Log.h"
#include "Core/Text/Numbers.h"
#include "Engine/Device/Device.h"
#include "Engine/Runtime/Runtime.h"
#include "Platform/Adapters/FileTokenStorageAdapter.h"
#include "Platform/Adapters/HttpClientAdapter.h"
#include "Platform/Adapters/LocalFileSystemAdapter.h"
#include "Platform/Adapters/NetworkCheckerAdapter.h"
#include "Platform/Services/IContentService.h"
#include "Platform/Services/IDeviceService.h"
#include "Platform/Services/IDownloadService.h"
#include "Platform/Services/IEventService.h"
#include "Remote/RemoteFeatureInstaller.h"
#include "Utils/AppStorage.h"
#include "Utils/DeviceDetect.h"
#include "Voice/Models/VoiceFeatureInstaller.h"
#include "XR/HeadsetFeatures.h"

namespace ViviruZI::Application {

using namespace Platform;
using Engine::Device;

AppBootstrap::AppBootstrap(std::shared_ptr<const AppConfig::RuntimeSettings> settings,
                           std::filesystem::path settingsFile, std::filesystem::path keyFile,
                           std::shared_ptr<NetworkCheckerAdapter> networkChecker)
    : _runtimeSettings(std::move(settings)),
      _settingsFile(std::move(settingsFile)),
      _keyFile(std::move(keyFile)),
      _networkChecker(std::move(networkChecker))
{
}

// Defined here because the header only forward-declares SessionContextReporter, and its unique_ptr
// needs the complete type to delete it.
AppBootstrap::~AppBootstrap() = default;

void AppBootstrap::Start()
{
    // Nothing awaits this task, so StartUpAsync has to catch its own errors and leave them in
    // _failure.
    StartUpAsync().Forget();
}

void AppBootstrap::OnDestroy()
{
    // The reporter was built on the platform, so it goes before the platform's services are
    // stopped.
    _contextReporter.reset();
    // Null when start-up failed or was cut short; remote streaming has then not been started
    // either. Unsaved attempts are written before the services stop.
    if (_published) {
        _published->Events()->SaveUnsavedAttemptsNow();
        _published->StopRemote();
        _published->Device()->StopPolling();
        _published->Content()->StopPolling();
    }
    // Outside the check above, because the checker exists before the platform is published and may
    // have come from the caller.
    if (_networkChecker)
        _networkChecker->Dispose();
}

Task<> AppBootstrap::StartUpAsync()
{
    try {
        // Comes first so that the later steps run with crash reporting on. It gets an HTTP client
        // of its own, as the adapters are not built yet.
        _crashReports = CrashReportClient::Start(_runtimeSettings->CrashReportDsn,
                                                 _runtimeSettings->ApplicationName + "@" + _runtimeSettings->Version,
                                                 std::make_shared<HttpClientAdapter>());
        // Everything below that uses AppStorage::Root, including the migrations and the device id,
        // depends on this having finished.
        co_await _storageGate->ResolveAsync(DestroyToken());
        Log::Info(Logs::Bootstrap, "persistentDataPath='{}' dataRoot='{}'",
                  Device::Current().PersistentDataPath().string(), Utils::AppStorage::Root().string());

        StartFeatures();
        BuildAdapters();
        // Old data is brought up to date before the platform client that reads it is created.
        co_await RunStartupMigrationsAsync(_adapters);
        DestroyToken().ThrowIfCancellationRequested();
        co_await InitializePlatformAsync(BuildConfig());
    } catch (const std::exception& error) {
        // Destruction cancels the token, and the exception from that is no start-up failure:
        // nothing is recorded and the run is not marked.
        if (IsDestroyed())
            co_return;
        Log::Error(Logs::Bootstrap, "Start-up failed: {}", error.what());
        _failure = StartupFailure::Of(error, _settingsFile, Utils::AppStorage::Root());
        // The trainee is told, and whoever started the program learns it from its status.
        Engine::Runtime::Current().MarkFailed();
    }
}

namespace {

std::string OriginOf(const std::string& apiUrl)
{
    const auto scheme = apiUrl.find("://");
    const auto path = scheme == std::string::npos ? std::string::npos : apiUrl.find('/', scheme + 3);
    return apiUrl.substr(0, path);
}

} // namespace

/// The streaming service that the local platform and a test set-up run beside the API.
std::string AppBootstrap::StreamingServiceBeside(const std::string& apiUrl) const
{
    // An address in the settings wins; otherwise one is derived from the API's origin, without the
    // API's own path.
    if (!_runtimeSettings->StreamKitServiceUrl.empty())
        return _runtimeSettings->StreamKitServiceUrl;
    return OriginOf(apiUrl) + "/stream";
}

std::string AppBootstrap::AvatarApiBase() const
{
    if (!_runtimeSettings->AnamApiBase.empty())
        return _runtimeSettings->AnamApiBase;
    return OriginOf(_runtimeSettings->ServerURL) + "/avatar/v1";
}

void AppBootstrap::StartFeatures()
{
    // The headset features have to be offered before Start is given the list from the settings.
    AppConfig::FeaturesInitializer features;
    XR::OfferHeadsetFeatures(features);
    features.Start(_runtimeSettings->Features, GetNode());
}

// Order matters here: the voice model store takes the downloader, and the token storage takes the
// file system and the sealer, so those are made first.
void AppBootstrap::BuildAdapters()
{
    _adapters.HttpClient = std::make_shared<HttpClientAdapter>();
    _adapters.FileSystem = std::make_shared<LocalFileSystemAdapter>(
        Utils::AppStorage::Root(),
        [storage = Device::Current().Android().Storage](const auto& path) { return storage->AvailableBytes(path); });
    // A checker from the constructor is kept. From here on _networkChecker is set, which
    // InitializePlatformAsync relies on.
    if (!_networkChecker)
        _networkChecker = NetworkCheckerAdapter::Create(_runtimeSettings->ServerURL);
    _adapters.NetworkChecker = _networkChecker;
    _adapters.Downloader = std::make_shared<BackgroundDownloader::Downloader>();
    _adapters.VoiceModelStore = Voice::VoiceFeatureInstaller::Install(
        _adapters.Downloader, Utils::AppStorage::Root(), _runtimeSettings->VoiceModelsURL, _runtimeSettings->ServerURL);
    _adapters.Sealer = std::make_shared<Sealer>(std::make_shared<FileKeyStore>(_keyFile));
    _adapters.TokenStorage = std::make_shared<FileTokenStorageAdapter>(_adapters.FileSystem, _adapters.Sealer);
    InstallRemoteStreaming();
}

void AppBootstrap::InstallRemoteStreaming()
{
#if NUVARO_REMOTE_ENABLED
    _streamingKit = std::make_shared<Remote::StreamingKitBootstrap>();
    _streamingKit->SetServiceUrlFallback(StreamingServiceBeside(_runtimeSettings->ServerURL));
    // Streaming is optional: if the installation throws, the provider stays unset and start-up
    // goes on.
    try {
        _adapters.RemoteStreamingProvider =
            Remote::RemoteFeatureInstaller::Install(_streamingKit, _runtimeSettings->StreamKitEnterpriseAppId);
    } catch (const std::exception& error) {
        Log::Warning(Logs::Installer, "remote streaming is off for this run: {}", error.what());
    }
#endif
}

// Call it only once the storage root is settled and the migrations are done, as BuildDeviceInfo
// reads and writes files under that root.
PlatformConfig AppBootstrap::BuildConfig() const
{
    return {.ApiUrl = _runtimeSettings->ServerURL,
            .Device = BuildDeviceInfo(Utils::AppStorage::Root(), Device::Current().Info(), _runtimeSettings->Version),
            .AppId = _runtimeSettings->AppId,
            .AppSecret = _runtimeSettings->AppSecret,
            .PreferDirectUrlForSubtitles = Utils::DeviceDetect::IsiOS(),
            .RoleplayEnabled = true,
            .AnonymousGroupNameEnabled = true,
            .RedactSecretsInLog = true};
}

Task<> AppBootstrap::InitializePlatformAsync(PlatformConfig config)
{
    const auto platform = std::make_shared<PlatformClient>(_adapters, config);
    // The tags are set before the first wait, so reports about the session's restoration already
    // carry them.
    CrashReportingConfig::SetGlobalTag("device.type", config.Device->Type);
    CrashReportingConfig::SetGlobalTag("app.version", _runtimeSettings->Version);
    CrashReportingConfig::SetGlobalTag("app.build", _runtimeSettings->BuildNumber);
    CrashReportingConfig::SetGlobalTag("platform", Device::PlatformName);
    CrashReportingConfig::SetGlobalTag("migrated", MigrationRunner::MigratedFromV4() ? "true" : "false");
    _contextReporter = std::make_unique<SessionContextReporter>(platform);

    co_await _networkChecker->WaitForFirstCheckAsync(2s);
    const bool hasSession = co_await platform->InitializeAsync();
    Log::Info(Logs::Plain, "Platform initialized. Has session: {}", BoolText(hasSession));
    co_await platform->Downloads()->ReconcileInterruptedDownloadsAsync();
    co_await platform->Downloads()->CleanupTempFilesAsync();
    // If OnDestroy has already run, it found _published null and stopped nothing. Going on would
    // start remote streaming with no one left to stop it.
    DestroyToken().ThrowIfCancellationRequested();

    platform->StartRemote();
    // Publishing is the signal that start-up is complete, so it follows all the steps that can
    // still be cancelled above.
    _published = platform;
    _contextReporter->UpdateContextSnapshot();
}

} // namespace ViviruZI::Application
