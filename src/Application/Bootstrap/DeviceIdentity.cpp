/*
 * Settles which id this device reports and pins it in a file, so that later starts find the same
 * one. BuildDeviceInfo asks Resolve for the first source that has an id, passes a usable result to
 * Pin, and fills the record from it and the system's data. The files lie under the data root,
 * which must be settled before the call.
 */
#include "Application/Bootstrap/DeviceIdentity.h"

#include "Application/LogCategories.h"
#include "Core/Files/Files.h"
#include "Core/Json/JsonValue.h"
#include "Core/Log.h"
#include "Core/Preferences.h"
#include "Core/Text/Strings.h"
#include "Engine/Device/Device.h"
#include "Utils/DeviceDetect.h"

namespace ViviruZI::Application {
namespace {

constexpr const char* StableDeviceIdPrefsKey = "ViviruZI_StableDeviceId";
constexpr const char* PinnedFile = "currentDeviceId.json";

struct ResolvedId {
    std::string Id;
    std::string_view Source;
};

// The text "n/a" counts as no id, just like an empty one.
bool IsUsable(const std::string& id)
{
    return !id.empty() && id != "n/a";
}

// A missing file and an unreadable one look the same to Resolve, which then tries the next source.
std::string ReadOrEmpty(const std::filesystem::path& file)
{
    try {
        return Files::ReadAll(file);
    } catch (const FileError&) {
        return {};
    }
}

// The order is the rule: override file, pinned file, system, then the two preferences. If the
// pinned file says "A" and the system now says "B", the result is "A".
ResolvedId Resolve(const std::filesystem::path& folder, const std::string& systemId)
{
    if (auto id = Trim(ReadOrEmpty(folder / "deviceId.json")); !id.empty())
        return {id, "override"};
    // A damaged file parses to nothing and is treated as if no id were pinned.
    const auto pinned = JsonValue::TryParse(ReadOrEmpty(folder / PinnedFile)).value_or(JsonValue());
    if (auto id = Trim(pinned["deviceId"].ToText()); IsUsable(id))
        return {id, "pinned"};

    auto& preferences = Preferences::Current();
    if (IsUsable(systemId)) {
        // A second copy outside the pinned file, for a later start where that file is gone and the
        // system gives no usable id.
        preferences.SetString(StableDeviceIdPrefsKey, systemId);
        preferences.Flush();
        return {systemId, "system"};
    }
    if (auto id = preferences.GetString(StableDeviceIdPrefsKey); !id.empty())
        return {id, "cached"};
    if (auto id = preferences.GetString("uniqueId"); !id.empty())
        return {id, "legacy"};
    // Here systemId is empty or "n/a"; BuildDeviceInfo does not pin it, so the next start tries
    // again.
    return {systemId, "unresolved"};
}

// Runs at each start with a usable id, so an override is pinned too and stays in force after its
// own file is removed. A failed write costs only a warning.
void Pin(const std::filesystem::path& folder, const ResolvedId& resolved, const std::string& appVersion)
{
    const JsonValue record = JsonObject{{"deviceId", resolved.Id},
                                        {"source", resolved.Source},
                                        {"appVersion", appVersion},
                                        {"writtenAt", DateTime::UtcNow().Format("yyyy-MM-ddTHH:mm:ss.fffffffZ")}};
    try {
        Files::Replace(folder / PinnedFile, record.Dump(JsonFormat::Indented));
    } catch (const FileError& error) {
        Log::Warning(Logs::Bootstrap, "Could not write currentDeviceId.json: {}", error.what());
    }
}

} // namespace

Platform::DeviceInfo BuildDeviceInfo(const std::filesystem::path& dataRoot, const Engine::SystemInfo& system,
                                     const std::string& appVersion)
{
    const auto folder = dataRoot / "DeviceRegistration";
    const auto resolved = Resolve(folder, system.UniqueIdentifier);
    if (IsUsable(resolved.Id))
        Pin(folder, resolved, appVersion);

    using namespace Utils::DeviceDetect;
    const char* type = IsAndroid() || IsiOS() ? "Phone" : "Unknown";
    return {
        .Id = resolved.Id, .Os = system.OperatingSystem, .Model = system.Model, .Type = type, .AppVersion = appVersion};
}

} // namespace ViviruZI::Application
