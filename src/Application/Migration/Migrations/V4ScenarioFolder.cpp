/*
 * Turns one scenario folder of the old layout into one with a manifest. The manifest is the sign
 * that a folder is done: where it exists nothing is touched, which makes the conversion
 * repeatable. Otherwise a status file is translated and removed, and a folder with only a
 * description file gets a manifest built from its name. Both ways write through the same function,
 * and the outcome comes back as counts that callers can add up.
 */
#include "Application/Migration/Migrations/V4ScenarioFolder.h"

#include "Application/LogCategories.h"
#include "Application/Migration/ScenarioFolders.h"
#include "Core/Files/Files.h"
#include "Core/Json/JsonValue.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::Application {
namespace {

using namespace ScenarioFolders;
using Path = std::filesystem::path;

constexpr const char* Completed = "Completed";

/// Empty for a status that has no meaning any more. An interrupted download is not resumed, so it has failed.
std::string MapStatus(std::string_view oldStatus)
{
    // Old files hold the status as a name or as a number in text form. " 1 " is trimmed and gives
    // Completed, "0" gives Failed, and "3" gives an empty text, which leaves the decision to the
    // caller.
    const std::string status = Trim(oldStatus);
    if (status == Completed || status == "1")
        return Completed;
    if (status == "Downloading" || status == "0" || status == "Failed" || status == "2")
        return "Failed";
    return {};
}

std::string TextOr(const JsonValue& value, std::string fallback)
{
    // Only null takes the fallback; an empty text in the old file is kept.
    return value.IsNull() ? std::move(fallback) : value.ToText();
}

/// The download is dated by `source`, and the manifest goes beside it.
void WriteManifest(const Path& source, const JsonValue& statusData, std::string keyValue, const std::string& status)
{
    // A trailing T marks a testing scenario and is not part of the key: "AB12T" becomes testing
    // with the key "AB12". It must be cut off before the key serves as the fallback for draftId.
    const bool testing = keyValue.ends_with('T');
    if (testing)
        keyValue.pop_back();

    const JsonValue manifest =
        JsonObject{{"scenarioId", statusData["id"].ToText()},
                   {"draftId", TextOr(statusData["draftId"], keyValue)},
                   {"testing", testing},
                   {"status", status},
                   {"mediaSize", TextOr(statusData["mediaSize"], "Normal")},
                   {"downloadedAt", Files::ModificationTime(source).Format("yyyy-MM-ddTHH:mm:ss.fffffffZ")}};
    Files::Replace(source.parent_path() / ManifestFile, manifest.Dump(JsonFormat::Indented));
}

FolderCounts ConvertStatusFile(const Path& folder, const std::string& name)
{
    const auto statusData = JsonValue::Parse(Files::ReadAll(folder / StatusFile));
    const std::string oldStatus = statusData["status"].ToText();
    std::string status = MapStatus(oldStatus);
    if (status.empty()) {
        // With an unknown status, the description file decides. Without it the folder is left as
        // it is; with it the scenario counts as Completed.
        if (!Files::Exists(folder / DescriptionFile)) {
            Log::Info(Logs::Migration001, "skip {} status='{}' (no scenarioData.json)", name, oldStatus);
            return {.Skipped = 1};
        }
        Log::Warning(Logs::Migration001,
                     "{} unmapped status='{}' but scenarioData.json present -> migrating as Completed", name,
                     oldStatus);
        status = Completed;
    }

    // The manifest must be written first, since it takes its date from the status file. A stop
    // between the two lines leaves both files, and the next run skips the folder because of the
    // manifest; the other order could lose the scenario's status.
    WriteManifest(folder / StatusFile, statusData, statusData["scenarioKey"].ToText(), status);
    Files::Remove(folder / StatusFile);
    Log::Info(Logs::Migration001, "migrated {} (status '{}'->{})", name, oldStatus, status);
    return {.Migrated = 1};
}

} // namespace

FolderCounts& FolderCounts::operator+=(const FolderCounts& other)
{
    Migrated += other.Migrated;
    Skipped += other.Skipped;
    Failed += other.Failed;
    return *this;
}

FolderCounts MigrateOneScenarioDir(const Path& folder)
{
    const std::string name = folder.filename().string();
    try {
        // An existing manifest is tested first so that a leftover status file cannot overwrite it.
        if (Files::Exists(folder / ManifestFile))
            return {.Skipped = 1};
        if (Files::Exists(folder / StatusFile))
            return ConvertStatusFile(folder, name);
        if (!Files::Exists(folder / DescriptionFile))
            return {.Skipped = 1};

        // There is no status data here, so the draft id comes from the folder's name and the media
        // size is "Normal". The description file supplies the date.
        WriteManifest(folder / DescriptionFile, {}, KeyValueOf(name), Completed);
        Log::Info(Logs::Migration001, "Sideloaded scenario manifest created: {}", name);
        return {.Migrated = 1};
    } catch (const std::exception& error) {
        // Everything is caught here, so that one bad folder does not end the loop over the others.
        Log::Warning(Logs::Migration001, "Failed to migrate scenario {}: {}", name, error.what());
        return {.Failed = 1};
    }
}

} // namespace ViviruZI::Application
