/*
 * Settles on one kit manager: the one that the program already has, or else a new one made from
 * settings gathered here. A template, the fallback or the config asset's, has to be there before a
 * new one is made. The application id goes to the manager on either path, so an override has to be
 * set before Bootstrap.
 */
#include "Remote/StreamingKitBootstrap.h"

#include "Core/Log.h"
#include "Remote/LogCategories.h"

namespace ViviruZI::Remote {

namespace {

/// An id is never logged whole.
std::string Prefix(const std::string& id)
{
    return id.substr(0, 8) + "…";
}

} // namespace

void StreamingKitBootstrap::SetEnterpriseAppIdOverride(std::string appId)
{
    if (!appId.empty())
        _appIdOverride = std::move(appId);
}

std::string StreamingKitBootstrap::ResolveAppId() const
{
    return _appIdOverride.empty() ? DefaultEnterpriseAppId : _appIdOverride;
}

std::string StreamingKitBootstrap::AppIdSource() const
{
    return _appIdOverride.empty() ? "code default" : "Inspector override";
}

void StreamingKitBootstrap::Bootstrap()
{
    // Later calls change nothing, not even the application id. After a failed call the manager is
    // still null, so the next call goes through the whole search again.
    if (_manager)
        return;

    if (auto found = StreamKit::EnterpriseManager::Current()) {
        Log::Info(Logs::KitBootstrap, "reusing the kit manager that the program has");
        _manager = std::move(found);
        // A manager that was found keeps its settings; the service address fallback is not applied
        // to it.
        _manager->SetEnterpriseAppId(ResolveAppId());
        Log::Info(Logs::KitBootstrap, "enterprise app id {}", Prefix(ResolveAppId()));
    } else {
        const NuvaroRemoteConfig* config = nullptr;
        std::optional<KitTemplate> kitTemplate = FallbackTemplate;
        std::string source = "Inspector override";
        // The fallback template wins, and then the config is not loaded here but only below, where
        // its kit settings are still wanted.
        if (!kitTemplate) {
            config = NuvaroRemoteConfig::Load();
            if (config && config->Template) {
                kitTemplate = config->Template;
                source = "NuvaroRemoteConfig.asset (Resources)";
            }
        }
        if (!kitTemplate) {
            Log::Error(Logs::KitBootstrap, "there is no kit manager, no fallback template and no usable config asset");
            return;
        }
        Log::Debug(Logs::KitBootstrap, "making the kit manager from the template {} ({})", kitTemplate->Name, source);
        StreamKit::KitSettings settings;
        // The settings are moved into Create, so they have to be complete by then.
        InjectPreAwakeFields(settings, config ? config : NuvaroRemoteConfig::Load());
        _manager = StreamKit::EnterpriseManager::Create(std::move(settings));
        _manager->SetEnterpriseAppId(ResolveAppId());
    }
}

void StreamingKitBootstrap::InjectPreAwakeFields(StreamKit::KitSettings& settings,
                                                 const NuvaroRemoteConfig* config) const
{
    if (config && config->KitSettings) {
        settings = *config->KitSettings;
        Log::Debug(Logs::KitBootstrap, "the kit reads its settings from {}", config->KitSettingsName);
    } else {
        Log::Warning(Logs::KitBootstrap, "no kit settings asset; the kit starts with its defaults");
    }
    // An address in the kit's settings wins over the fallback; with neither, it stays empty.
    if (settings.ServiceUrl.empty())
        settings.ServiceUrl = _serviceUrlFallback;
    Log::Debug(Logs::KitBootstrap, "enterprise app id {}, source={}", Prefix(ResolveAppId()), AppIdSource());
}

} // namespace ViviruZI::Remote
