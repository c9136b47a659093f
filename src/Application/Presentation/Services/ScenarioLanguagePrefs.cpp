/*
 * Holds two maps in one JSON file: the chosen locale per scenario, and the fetched texts per
 * scenario and locale. The free functions go through a shared store that loads itself on first use
 * and whenever the data root changes. Setters compare before they write, because each save
 * rewrites the whole file.
 */
#include "Application/Presentation/Services/ScenarioLanguagePrefs.h"

#include "Application/LogCategories.h"
#include "Application/Presentation/Services/ScenarioLanguages.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Core/Log.h"
#include "Utils/AppStorage.h"

#include <map>

namespace ViviruZI::Application::ScenarioLanguagePrefs {
namespace {

using ScenarioLanguages::Normalize;

struct ChoiceEntry {
    std::string Key;
    std::string Locale;

    static JsonMembers<ChoiceEntry> JsonTable()
    {
        return {{"key", &ChoiceEntry::Key}, {"locale", &ChoiceEntry::Locale}};
    }
};

// The map key is stored inside the entry as well, so Save can write the values alone and Load can
// rebuild the map from them.
struct TextEntry {
    std::string Key;
    std::string ScenarioId;
    std::string Name;
    std::string Description;

    // Lets SetText see whether anything has changed, the scenario's id included.
    bool operator==(const TextEntry&) const = default;
    static JsonMembers<TextEntry> JsonTable()
    {
        return {{"key", &TextEntry::Key},
                {"scenarioId", &TextEntry::ScenarioId},
                {"name", &TextEntry::Name},
                {"description", &TextEntry::Description}};
    }
};

struct FileData {
    std::vector<ChoiceEntry> Choices;
    std::vector<TextEntry> Texts;

    static JsonMembers<FileData> JsonTable()
    {
        return {{"choices", &FileData::Choices, JsonKeepEmpty<std::vector<ChoiceEntry>>()},
                {"texts", &FileData::Texts, JsonKeepEmpty<std::vector<TextEntry>>()}};
    }
};

struct Store {
    /// That of the current data root.
    static Store& Current()
    {
        static Store store;
        if (const auto file = Utils::AppStorage::Root() / "scenario-languages.json"; file != store.File) {
            // Replacing the whole store drops the entries of the former root before the new file
            // is read.
            store = {file};
            store.Load();
        }
        return store;
    }

    void Load()
    {
        try {
            const auto read = Json::Read<std::optional<FileData>>(Files::ReadIfExists(File).value_or("null"));
            const auto data = read.value_or(FileData());
            // A repeated key in the file ends with its last entry.
            for (const auto& choice : data.Choices)
                Choices[choice.Key] = choice.Locale;
            for (const auto& text : data.Texts)
                Texts[text.Key] = text;
            // The setters never store a blank key, so one that comes from the file is dropped.
            Choices.erase("");
            Texts.erase("");
        } catch (const std::exception& error) {
            Log::Warning(Logs::ScenarioLanguagePrefs, "could not read {} — starting fresh: {}", File.string(),
                         error.what());
        }
    }

    void Save() const
    {
        FileData data;
        for (const auto& [key, locale] : Choices)
            data.Choices.push_back({key, locale});
        for (const auto& [key, text] : Texts)
            data.Texts.push_back(text);
        try {
            Files::Replace(File, Json::Write(data, JsonFormat::Indented));
        } catch (const FileError& error) {
            Log::Warning(Logs::ScenarioLanguagePrefs, "could not write {}: {}", File.string(), error.what());
        }
    }

    std::filesystem::path File;
    std::map<std::string, std::string> Choices;
    std::map<std::string, TextEntry> Texts;
};

// Normalizing the locale makes its spelling irrelevant: "abc" with " de " gives "abc|DE". SetText
// and GetText must both build their keys here to find the same entry.
std::string MakeTextKey(const std::string& scenarioKey, const std::string& locale)
{
    return scenarioKey + '|' + Normalize(locale);
}

} // namespace

std::string GetChoice(const std::string& scenarioKey)
{
    const auto& choices = Store::Current().Choices;
    const auto found = choices.find(scenarioKey);
    return found == choices.end() ? "" : found->second;
}

void SetChoice(const std::string& scenarioKey, const std::string& locale)
{
    // GetChoice gives "" for a missing choice, so a blank locale without a stored choice also ends
    // here and writes nothing.
    const auto code = Normalize(locale);
    if (scenarioKey.empty() || code == GetChoice(scenarioKey))
        return;
    auto& store = Store::Current();
    if (code.empty())
        store.Choices.erase(scenarioKey);
    else
        store.Choices[scenarioKey] = code;
    store.Save();
}

void ClearChoices()
{
    auto& store = Store::Current();
    // The exchange empties the map and hands back the old one, so the file is written only if
    // there was a choice to remove.
    if (!std::exchange(store.Choices, {}).empty())
        store.Save();
}

std::optional<ScenarioTexts> GetText(const std::string& scenarioKey, const std::string& locale,
                                     const std::string& serverScenarioId)
{
    const auto& texts = Store::Current().Texts;
    const auto found = texts.find(MakeTextKey(scenarioKey, locale));
    if (found == texts.end())
        return std::nullopt;
    const auto& entry = found->second;
    // The ids are compared only when both are known. A blank one on either side lets the texts
    // through.
    if (!serverScenarioId.empty() && !entry.ScenarioId.empty() && entry.ScenarioId != serverScenarioId)
        return std::nullopt;
    return ScenarioTexts{entry.Name, entry.Description};
}

void SetText(const std::string& scenarioKey, const std::string& locale, const std::string& serverScenarioId,
             const ScenarioTexts& texts)
{
    // A blank locale is refused here, so a lookup with one, as for a scenario that offers no
    // language, finds nothing that SetText has stored.
    if (scenarioKey.empty() || Normalize(locale).empty())
        return;
    auto& store = Store::Current();
    const TextEntry entry{MakeTextKey(scenarioKey, locale), serverScenarioId, texts.Name, texts.Description};
    // A new key starts as a default entry, whose blank Key differs from this one, so it is always
    // saved. The key leaves out the scenario's id, so texts of a newer version replace the older
    // ones.
    if (std::exchange(store.Texts[entry.Key], entry) != entry)
        store.Save();
}

} // namespace ViviruZI::Application::ScenarioLanguagePrefs
