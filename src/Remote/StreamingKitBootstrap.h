#pragma once

#include "Remote/NuvaroRemoteConfig.h"
#include "StreamKit/EnterpriseManager.h"

#include <memory>
#include <optional>
#include <string>

namespace ViviruZI::Remote {

/// Finds the kit's manager, or makes it from a template with its settings and the enterprise application id in place
/// before it starts. The manager lives for the rest of the run, and streams without the microphone.
class StreamingKitBootstrap {
public:
    /// Used when no override is set: an id in its 36-character form.
    std::string DefaultEnterpriseAppId;
    /// Used before the config asset's template.
    std::optional<KitTemplate> FallbackTemplate;

    /// An empty id is ignored.
    void SetEnterpriseAppIdOverride(std::string appId);
    /// Where the service is when the kit's settings name none, such as beside the platform's API.
    void SetServiceUrlFallback(std::string url) { _serviceUrlFallback = std::move(url); }

    void Bootstrap();

    const std::shared_ptr<StreamKit::EnterpriseManager>& Manager() const { return _manager; }
    StreamKit::EnterpriseEvents* EnterpriseEvents() const { return _manager ? &_manager->Enterprise() : nullptr; }
    StreamKit::EngineEvents* EngineEvents() const { return _manager ? &_manager->Engine() : nullptr; }

private:
    void InjectPreAwakeFields(StreamKit::KitSettings& settings, const NuvaroRemoteConfig* config) const;
    std::string ResolveAppId() const;
    std::string AppIdSource() const;

    std::string _appIdOverride;
    std::string _serviceUrlFallback;
    std::shared_ptr<StreamKit::EnterpriseManager> _manager;
};

} // namespace ViviruZI::Remote
