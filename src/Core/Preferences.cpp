/*
 * Keeps settings in a map that is filled from a JSON file on construction and written back whole
 * by `Flush`. Stores form a chain through `_previous`: each becomes `current` when made and
 * restores the one before when it ends, so they must end in the reverse order of their making.
 */
#include "Core/Preferences.h"

#include "Core/Files/Files.h"
#include "Core/Json/JsonValue.h"
#include "Core/Log.h"
#include "Core/LogCategories.h"

namespace ViviruZI::inline Core {
namespace {
Preferences* current = nullptr;
}

Preferences::Preferences() : _previous(std::exchange(current, this)) {}

Preferences::Preferences(std::filesystem::path file) : Preferences()
{
    _file = std::move(file);
    try {
        Load();
    } catch (const std::exception& error) {
        Log::Warning(Logs::Preferences, "Starting afresh, because {} is unreadable: {}", _file.string(), error.what());
        _values.clear();
        // If the renaming fails, the file stays where it is and the next flush with changes
        // replaces it.
        std::error_code ignored;
        std::filesystem::rename(_file, _file.string() + ".unreadable", ignored);
    }
}

Preferences::~Preferences()
{
    Flush();
    current = _previous;
}

Preferences& Preferences::Current()
{
    // The constructor makes this store `current`, and being static it stays beneath any made
    // later.
    if (!current) {
        static Preferences inMemory;
    }
    return *current;
}

template <typename T>
std::optional<T> Preferences::Find(std::string_view key) const
{
    const auto entry = _values.find(key);
    const T* value = entry == _values.end() ? nullptr : std::get_if<T>(&entry->second);
    return value ? std::optional(*value) : std::nullopt;
}

int Preferences::GetInt(std::string_view key, int fallback) const
{
    return Find<int>(key).value_or(fallback);
}

float Preferences::GetFloat(std::string_view key, float fallback) const
{
    return Find<float>(key).value_or(fallback);
}

std::string Preferences::GetString(std::string_view key, std::string_view fallback) const
{
    return Find<std::string>(key).value_or(std::string(fallback));
}

void Preferences::DeleteKey(std::string_view key)
{
    _hasChanges |= _values.erase(std::string(key)) > 0;
}

bool Preferences::Flush()
{
    if (!_hasChanges || _file.empty())
        return true;
    JsonObject members;
    for (const auto& [key, value] : _values)
        members.emplace_back(key, std::visit([](const auto& held) { return JsonValue(held); }, value));
    try {
        Files::Replace(_file, JsonValue(members).Dump(JsonFormat::Indented));
        // Reached only when the writing succeeded; after a `FileError` the changes still count as
        // unsaved.
        _hasChanges = false;
    } catch (const FileError& error) {
        Log::Error(Logs::Preferences, "{}", error.what());
    }
    return !_hasChanges;
}

void Preferences::Set(std::string_view key, Value value)
{
    // `value` is copied here, as the comparison below still needs it. Setting 5 over 5 changes
    // nothing, while 5.0f over 5 does, because the kinds differ.
    const auto [entry, isNew] = _values.try_emplace(std::string(key), value);
    _hasChanges |= isNew || entry->second != value;
    entry->second = std::move(value);
}

void Preferences::Load()
{
    const auto text = Files::ReadIfExists(_file);
    // A missing file is no error: the store starts empty, with no warning.
    if (!text)
        return;
    const auto document = JsonValue::Parse(*text);
    // Values of other kinds, such as lists, are skipped, and so vanish from the file at the next
    // write.
    for (const auto& [key, value] : document.AsObject()) {
        if (value.IsInteger())
            _values[key] = value.AsInt();
        else if (value.IsNumber())
            _values[key] = static_cast<float>(value.AsDouble());
        else if (value.IsString())
            _values[key] = value.AsString();
    }
}

} // namespace ViviruZI::inline Core
