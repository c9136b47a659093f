/*
 * Reads the settings asset from JSON and keeps it in a file-local variable, so that callers share
 * one copy through a pointer. Failures count at two levels: without the asset itself there is no
 * config at all, while kit settings that it names but that cannot be read only leave that one
 * member empty.
 */
#include "Remote/NuvaroRemoteConfig.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Remote/LogCategories.h"

namespace ViviruZI::Remote {

namespace {

struct StoredConfig {
    std::string KitTemplate;
    std::string KitSettings;

    static JsonMembers<StoredConfig> JsonTable()
    {
        return {{"kitTemplate", &StoredConfig::KitTemplate}, {"kitSettings", &StoredConfig::KitSettings}};
    }
};

std::optional<NuvaroRemoteConfig> cached;

} // namespace

const NuvaroRemoteConfig* NuvaroRemoteConfig::Load()
{
    if (cached)
        return &*cached;
    const auto file = AssetPath("settings/NuvaroRemoteConfig.json");
    try {
        const auto stored = Json::Read<StoredConfig>(Files::ReadAll(file));
        NuvaroRemoteConfig config{.KitSettingsName = stored.KitSettings};
        // An empty name counts as no template, so a caller tests the optional and not the string.
        if (!stored.KitTemplate.empty())
            config.Template = KitTemplate{stored.KitTemplate};
        if (!stored.KitSettings.empty()) {
            try {
                config.KitSettings = StreamKit::KitSettings::Load(AssetPath("settings/" + stored.KitSettings));
            } catch (const std::exception& error) {
                Log::Warning(Logs::RemoteConfig, "the kit's settings {} cannot be read: {}", stored.KitSettings,
                             error.what());
            }
        }
        // Set only on success, which is what lets a failed call be tried again. Once set it is not
        // assigned again, so the pointers given out stay valid.
        cached = std::move(config);
        return &*cached;
    } catch (const std::exception& error) {
        Log::Warning(Logs::RemoteConfig, "{} cannot be read: {}", file.string(), error.what());
        return nullptr;
    }
}

} // namespace ViviruZI::Remote
