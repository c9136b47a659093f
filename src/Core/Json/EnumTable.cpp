/*
 * Translates enum values to names and back through a list of entries, each with a value, a name
 * and a wire name. Values outside the list are written as plain numbers, and integers in JSON are
 * accepted without a look at the list, so a value that the table does not know is kept.
 */
#include "Core/Json/EnumTable.h"

#include <algorithm>

#include "Core/Json/JsonValue.h"
#include "Core/Text/Numbers.h"
#include "Core/Text/Strings.h"

namespace ViviruZI::inline Core {

EnumTable::EnumTable(std::string_view typeName, std::initializer_list<Entry> entries)
    : _typeName(typeName), _entries(entries)
{
}

std::string EnumTable::Name(int value) const
{
    const Entry* entry = Find(value);
    return entry ? std::string(entry->Name) : std::to_string(value);
}

std::string EnumTable::WireName(int value) const
{
    const Entry* entry = Find(value);
    return entry ? std::string(entry->WireName) : std::to_string(value);
}

std::optional<int> EnumTable::Parse(std::string_view text) const
{
    const std::string name(Trim(text));
    for (const Entry& entry : _entries) {
        if (EqualsIgnoreCase(entry.Name, name)) {
            return entry.Value;
        }
    }
    return ParseInt(name);
}

int EnumTable::ReadJson(const JsonValue& value) const
{
    if (value.IsInteger()) {
        return value.AsInt();
    }
    const std::string& text = value.AsString();
    // Exact matches go first over the whole list, so that names that differ only in case are told
    // apart.
    for (const Entry& entry : _entries) {
        if (entry.WireName == text || entry.Name == text) {
            return entry.Value;
        }
    }
    for (const Entry& entry : _entries) {
        if (EqualsIgnoreCase(entry.WireName, text)) {
            return entry.Value;
        }
    }
    // Adds what the passes above leave out: surrounding blanks, Name in another case, and numbers
    // held in a string.
    if (const std::optional<int> parsed = Parse(text)) {
        return *parsed;
    }
    throw JsonError(fmt::format("\"{:.40}\" is not a value of {}", text, _typeName));
}

JsonValue EnumTable::WriteJson(int value) const
{
    const Entry* entry = Find(value);
    return entry ? JsonValue(entry->WireName) : JsonValue(value);
}

const EnumTable::Entry* EnumTable::Find(int value) const
{
    // The first entry wins when two share a value.
    const auto entry = std::ranges::find(_entries, value, &Entry::Value);
    return entry == _entries.end() ? nullptr : &*entry;
}

} // namespace ViviruZI::inline Core
