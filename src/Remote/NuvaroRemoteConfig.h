#pragma once

#include "StreamKit/KitSettings.h"

#include <optional>
#include <string>

namespace ViviruZI::Remote {

/// What a kit manager is made from when the program has none yet.
struct KitTemplate {
    std::string Name;
};

/// The settings asset "NuvaroRemoteConfig": which template makes the kit's manager, and the kit's own settings.
struct NuvaroRemoteConfig {
    std::optional<KitTemplate> Template;
    /// The name of the kit's settings asset, and what it holds when it could be read.
    std::string KitSettingsName;
    std::optional<StreamKit::KitSettings> KitSettings;

    /// The asset from the program's resources, kept once found; null while it cannot be found, and every call tries
    /// again until it is.
    static const NuvaroRemoteConfig* Load();
};

} // namespace ViviruZI::Remote
