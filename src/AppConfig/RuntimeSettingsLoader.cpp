/*
 * Reads the settings file in one pass from text to JSON to struct, then checks that the members
 * the player cannot do without are there. Whatever throws a standard exception on the way comes
 * back as a failed `Result`.
 */
#include "AppConfig/RuntimeSettingsLoader.h"

#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"

namespace ViviruZI::AppConfig::RuntimeSettingsLoader {

std::filesystem::path DefaultPath()
{
    return AssetPath("settings/RuntimeSettings.json");
}

Result<RuntimeSettings> Load(const std::filesystem::path& file)
{
    try {
        const auto document = JsonValue::Parse(Files::ReadAll(file));
        auto settings = Json::FromValue<RuntimeSettings>(document);
        // Asked of the document, because the finished struct does not show whether a member was
        // absent. An empty text counts as missing too.
        for (const auto* member : {"serverUrl", "primaryColor", "secondaryColor", "warningColor"}) {
            if (const auto* value = document.FindIgnoreCase(member); !value || value->ToText().empty())
                throw JsonError(fmt::format("The member '{}' is missing", member));
        }
        return Result<RuntimeSettings>::Success(std::move(settings));
    } catch (const std::exception& error) {
        return Result<RuntimeSettings>::Failure(
            fmt::format("Failed to load RuntimeSettings from {}: {}", file.string(), error.what()));
    }
}

} // namespace ViviruZI::AppConfig::RuntimeSettingsLoader
