#pragma once

#include "AppConfig/RuntimeSettings.h"
#include "Application/Bootstrap/StartupFailure.h"
#include "Application/Bootstrap/StorageGate.h"
#include "Engine/Scene/Component.h"
#include "Platform/PlatformClient.h"
#include "Platform/PlatformConfig.h"
#include "Remote/StreamingKitBootstrap.h"

namespace ViviruZI::Platform {
class NetworkCheckerAdapter;
}

namespace ViviruZI::Application {

class CrashReportClient;
class SessionContextReporter;

/// The composition root. It waits for storage, starts the features, builds the adapters, brings old data up to date
/// and restores the session; only then does it publish the platform client.
class AppBootstrap : public Engine::Component {
public:
    /// `settingsFile` is where `settings` were read from. `keyFile` holds the key that seals credentials, and lies
    /// outside the data root. `networkChecker`, when given, has already started its checks for the settings' server;
    /// otherwise the bootstrap starts them with the others.
    AppBootstrap(std::shared_ptr<const AppConfig::RuntimeSettings> settings, std::filesystem::path settingsFile,
                 std::filesystem::path keyFile,
                 std::shared_ptr<Platform::NetworkCheckerAdapter> networkChecker = nullptr);
    ~AppBootstrap() override;

    /// Null until start-up has completed, and for good when it has failed.
    const std::shared_ptr<Platform::PlatformClient>& GetPlatform() const { return _published; }
    /// Why start-up has failed, if it has.
    const std::optional<StartupFailure>& Failure() const { return _failure; }
    bool IsWaitingForStorage() const { return _storageGate->IsWaiting(); }

    const std::shared_ptr<const AppConfig::RuntimeSettings>& RuntimeSettings() const { return _runtimeSettings; }
    const Platform::PlatformAdapters& Adapters() const { return _adapters; }
    /// The avatar service's REST API that the role-play room talks to: the settings' own, or the one beside the API.
    std::string AvatarApiBase() const;

private:
    void Start() override;
    void OnDestroy() override;

    Task<> StartUpAsync();
    void StartFeatures();
    void BuildAdapters();
    void InstallRemoteStreaming();
    std::string StreamingServiceBeside(const std::string& apiUrl) const;
    Platform::PlatformConfig BuildConfig() const;
    Task<> InitializePlatformAsync(Platform::PlatformConfig config);

    std::shared_ptr<const AppConfig::RuntimeSettings> _runtimeSettings;
    std::filesystem::path _settingsFile;
    std::filesystem::path _keyFile;
    std::shared_ptr<StorageGate> _storageGate = std::make_shared<StorageGate>();
    std::shared_ptr<CrashReportClient> _crashReports;
    Platform::PlatformAdapters _adapters;
    std::shared_ptr<Platform::NetworkCheckerAdapter> _networkChecker;
    std::unique_ptr<SessionContextReporter> _contextReporter;
    std::shared_ptr<Platform::PlatformClient> _published;
    std::shared_ptr<Remote::StreamingKitBootstrap> _streamingKit;
    std::optional<StartupFailure> _failure;
};

} // namespace ViviruZI::Application
