/*
 * Takes the caller's bootstrap, or makes one, runs it with the enterprise application id and wraps
 * the manager and its two event objects in a provider.
 */
#include "Remote/RemoteFeatureInstaller.h"

#include "Core/Log.h"
#include "Remote/KitStreamingProvider.h"
#include "Remote/LogCategories.h"

namespace ViviruZI::Remote::RemoteFeatureInstaller {

std::shared_ptr<IRemoteStreamingProvider> Install(std::shared_ptr<StreamingKitBootstrap>& bootstrap,
                                                  const std::string& enterpriseAppId)
{
    if (!bootstrap) {
        Log::Info(Logs::Installer, "no bootstrap given; making \"[Remote] StreamingKitBootstrap (auto)\"");
        bootstrap = std::make_shared<StreamingKitBootstrap>();
    }
    // Has to come before Bootstrap, which hands the id to the manager and returns at once when it
    // already has one. An empty id leaves the bootstrap's own choice in place.
    bootstrap->SetEnterpriseAppIdOverride(enterpriseAppId);
    bootstrap->Bootstrap();
    // Both event pointers are null when the manager is, so a bootstrap that failed ends here.
    if (!bootstrap->Manager() || !bootstrap->EnterpriseEvents() || !bootstrap->EngineEvents()) {
        Log::Warning(Logs::Installer, "the streaming kit is missing; remote streaming is off for this run");
        return nullptr;
    }
    Log::Info(Logs::Installer, "the streaming provider is ready (kit session {})",
              StreamKit::NameOf(bootstrap->Manager()->GetSessionState()));
    return std::make_shared<KitStreamingProvider>(bootstrap->Manager(), bootstrap->EnterpriseEvents(),
                                                  bootstrap->EngineEvents());
}

} // namespace ViviruZI::Remote::RemoteFeatureInstaller
