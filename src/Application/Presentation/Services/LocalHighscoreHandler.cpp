/*
 * Keeps one integer per scenario key in a table in memory that is backed by a JSON file. Reads are
 * answered from memory, while an improved score goes into the table and then to disk. A save first
 * merges the file back in, taking the higher score per key, so scores that reached the file in the
 * meantime are not overwritten.
 */
#include "Application/Presentation/Services/LocalHighscoreHandler.h"

#include "Application/LogCategories.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Utils/AppStorage.h"

#include <map>

namespace ViviruZI::Application::LocalHighscoreHandler {
namespace {

struct Entry {
    std::string Key;
    int Score = 0;
    static JsonMembers<Entry> JsonTable() { return {{"key", &Entry::Key}, {"score", &Entry::Score}}; }
};

struct HighscoreFileData {
    std::vector<Entry> Entries;
    static JsonMembers<HighscoreFileData> JsonTable() { return {{"entries", &HighscoreFileData::Entries}}; }
};

using Scores = std::map<std::string, int>;

class Table {
public:
    /// That of the current data root.
    static Table& Current()
    {
        static Table table;
        // A new root gives a fresh table, without the old scores or the HasWarned flag. The static
        // starts with an empty path, so the first call loads too.
        if (const auto file = Utils::AppStorage::Root() / "highscores.json"; file != table.File) {
            table = {file};
            table.MergeFromFile();
        }
        return table;
    }

    /// False when the file is there but cannot be read at the moment, so that it must not be replaced.
    bool MergeFromFile()
    {
        try {
            Scores stored;
            const auto data = Json::Read<std::optional<HighscoreFileData>>(Files::ReadIfExists(File).value_or("null"));
            // Within the file the last entry of a repeated key wins; only then is it weighed
            // against memory. With 2 in the file and 3 in Best, 3 stays.
            for (const auto& entry : data.value_or(HighscoreFileData()).Entries)
                stored[entry.Key] = entry.Score;
            for (const auto& [key, score] : stored)
                Best[key] = Best.contains(key) ? std::max(Best[key], score) : score;
        } catch (const JsonError&) {
            // Content that does not parse still counts as merged, so the next Save may replace it.
            // The warning comes once per table.
            if (!std::exchange(HasWarned, true))
                Log::Warning(Logs::LocalHighscoreHandler, "Failed to load highscores, starting fresh.");
        } catch (const FileError& error) {
            Log::Warning(Logs::LocalHighscoreHandler, "{}", error.what());
            return false;
        }
        return true;
    }

    void Save()
    {
        // Without this stop, a file that is only unreadable for now would lose its scores to the
        // replacement.
        if (!MergeFromFile())
            return;
        HighscoreFileData data;
        for (const auto& [key, score] : Best)
            data.Entries.push_back({key, score});
        try {
            Files::Replace(File, Json::Write(data, JsonFormat::Indented));
        } catch (const FileError& error) {
            Log::Warning(Logs::LocalHighscoreHandler, "Failed to save {}: {}", File.string(), error.what());
        }
    }

    std::filesystem::path File;
    Scores Best;
    bool HasWarned = false;
};

} // namespace

int GetHighScore(const std::string& scenarioKey)
{
    const auto& best = Table::Current().Best;
    const auto found = best.find(scenarioKey);
    return found == best.end() ? -1 : found->second;
}

void SetHighScore(const std::string& scenarioKey, int stars)
{
    // An absent score reads as -1, so a first result of 0 stars is still stored.
    if (stars <= GetHighScore(scenarioKey))
        return;
    auto& table = Table::Current();
    table.Best[scenarioKey] = stars;
    table.Save();
}

void Clear()
{
    auto& table = Table::Current();
    // Memory and file both have to go, since a later merge takes in whatever the file still holds.
    table.Best.clear();
    try {
        Files::Remove(table.File);
    } catch (const FileError& error) {
        Log::Warning(Logs::LocalHighscoreHandler, "Failed to clear highscores file: {}", error.what());
    }
}

void Reload()
{
    Table::Current().MergeFromFile();
}

} // namespace ViviruZI::Application::LocalHighscoreHandler
