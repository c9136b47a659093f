/*
 * Reads the kit's settings from a JSON file, fills in what the file leaves out and rejects values
 * out of range, so a caller gets a complete set or an exception.
 */
#include "StreamKit/KitSettings.h"

#include "Core/Files/Files.h"
#include "Core/Json/Json.h"

namespace ViviruZI::StreamKit {

namespace {

struct StoredSettings {
    std::string ServiceUrl;
    // Optional, so that a value left out can be told from a stored one: a file with only a `width`
    // of 1920 gives 1920 by 720, while a stored 0 is kept and then rejected by `Load`.
    std::optional<int> Width, Height, FramesPerSecond, BitrateKbps;

    static JsonMembers<StoredSettings> JsonTable()
    {
        return {{"serviceUrl", &StoredSettings::ServiceUrl},
                {"width", &StoredSettings::Width},
                {"height", &StoredSettings::Height},
                {"framesPerSecond", &StoredSettings::FramesPerSecond},
                {"bitrateKbps", &StoredSettings::BitrateKbps}};
    }
};

} // namespace

KitSettings KitSettings::Load(const std::filesystem::path& file)
{
    const auto stored = Json::Read<StoredSettings>(Files::ReadAll(file));
    KitSettings settings{.ServiceUrl = stored.ServiceUrl};
    settings.Width = stored.Width.value_or(settings.Width);
    settings.Height = stored.Height.value_or(settings.Height);
    settings.FramesPerSecond = stored.FramesPerSecond.value_or(settings.FramesPerSecond);
    settings.BitrateKbps = stored.BitrateKbps.value_or(settings.BitrateKbps);
    // Checked after the merge, so defaults and stored values meet the same rule: 1281 % 2 is 1, so
    // that width throws.
    if (settings.Width <= 0 || settings.Height <= 0 || settings.Width % 2 || settings.Height % 2 ||
        settings.FramesPerSecond <= 0 || settings.BitrateKbps <= 0)
        throw JsonError("The picture size must be even and positive, and the rate and bitrate positive");
    return settings;
}

} // namespace ViviruZI::StreamKit
