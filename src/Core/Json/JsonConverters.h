/*
 * Maps C++ types to and from `JsonValue` through specialisations of `JsonConverter`, chosen at
 * compile time. The scalar ones rest on the checked accessors when reading and on the constructors
 * of `JsonValue` when writing. Those for optionals, lists and maps call the converter of their
 * element type, so nested types work as soon as the innermost one has a converter. A value that
 * does not fit raises `JsonError`, and lists add the position of the failing item as the error
 * passes through them.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "Core/Json/EnumTable.h"
#include "Core/Json/JsonFwd.h"
#include "Core/Json/JsonValue.h"
#include "Core/Time/DateTime.h"

namespace ViviruZI::inline Core {

// Passes the value through unchanged, so that a field or list item may hold JSON of any shape,
// such as `std::vector<JsonValue>`.
template <>
struct JsonConverter<JsonValue> {
    static JsonValue ReadJson(const JsonValue& value) { return value; }
    static JsonValue WriteJson(const JsonValue& value) { return value; }
};

template <>
struct JsonConverter<bool> {
    static bool ReadJson(const JsonValue& value) { return value.AsBool(); }
    static JsonValue WriteJson(bool value) { return value; }
};

template <>
struct JsonConverter<int> {
    // A fraction is rounded rather than refused, so 2.5 reads as 2 and 3.5 as 4.
    static int ReadJson(const JsonValue& value) { return value.AsInt(); }
    static JsonValue WriteJson(int value) { return value; }
};

template <>
struct JsonConverter<std::int64_t> {
    static std::int64_t ReadJson(const JsonValue& value) { return value.AsInt64(); }
    static JsonValue WriteJson(std::int64_t value) { return value; }
};

template <>
struct JsonConverter<float> {
    static float ReadJson(const JsonValue& value);
    static JsonValue WriteJson(float value) { return value; }
};

template <>
struct JsonConverter<double> {
    static double ReadJson(const JsonValue& value) { return value.AsDouble(); }
    static JsonValue WriteJson(double value) { return value; }
};

/// A number is taken in its decimal form, since ids come either way; null is the empty text.
template <>
struct JsonConverter<std::string> {
    static std::string ReadJson(const JsonValue& value);
    static JsonValue WriteJson(const std::string& value) { return value; }
};

/// ISO 8601 text, written in UTC.
template <>
struct JsonConverter<DateTime> {
    static DateTime ReadJson(const JsonValue& value);
    static JsonValue WriteJson(const DateTime& value);
};

template <NamedEnum Enum>
struct JsonConverter<Enum> {
    static Enum ReadJson(const JsonValue& value) { return static_cast<Enum>(EnumTableOf<Enum>().ReadJson(value)); }
    static JsonValue WriteJson(Enum value) { return EnumTableOf<Enum>().WriteJson(static_cast<int>(value)); }
};

/// Null is no value. So is an empty string where a name or a date belongs.
template <class T>
struct JsonConverter<std::optional<T>> {
    static std::optional<T> ReadJson(const JsonValue& value)
    {
        // Only enumerations and dates treat "" as absent. A `std::optional<std::string>` reads ""
        // as a text that is present and empty.
        constexpr bool emptyIsAbsent = std::is_enum_v<T> || std::same_as<T, DateTime>;
        // The kind is checked before `AsString`, which would throw for an enumeration given as a
        // number.
        if (value.IsNull() || (emptyIsAbsent && value.IsString() && value.AsString().empty())) {
            return std::nullopt;
        }
        return JsonConverter<T>::ReadJson(value);
    }

    static JsonValue WriteJson(const std::optional<T>& value)
    {
        return value ? JsonConverter<T>::WriteJson(*value) : JsonValue();
    }
};

/// Null items are skipped.
template <class T>
struct JsonConverter<std::vector<T>> {
    static std::vector<T> ReadJson(const JsonValue& value)
    {
        const JsonArray& array = value.AsArray();
        std::vector<T> items;
        for (std::size_t index = 0; index < array.size(); ++index) {
            try {
                // Applies to optional items too: [1, null, 2] read as
                // `std::vector<std::optional<int>>` gives two items.
                if (!array[index].IsNull()) {
                    items.push_back(JsonConverter<T>::ReadJson(array[index]));
                }
            } catch (JsonError& error) {
                // The index counts the items of the JSON array, skipped nulls included, so in
                // [null, "x"] a fault in "x" is placed at [1]. The bare `throw` below passes on
                // this same error with its path extended.
                error.EncloseInItem(index);
                throw;
            }
        }
        return items;
    }

    static JsonValue WriteJson(const std::vector<T>& items)
    {
        JsonArray array;
        array.reserve(items.size());
        for (const T& item : items) {
            array.push_back(JsonConverter<T>::WriteJson(item));
        }
        return array;
    }
};

/// An object with free keys. Null members are skipped.
template <class T, class Compare>
struct JsonConverter<std::map<std::string, T, Compare>> {
    static std::map<std::string, T, Compare> ReadJson(const JsonValue& value)
    {
        std::map<std::string, T, Compare> entries;
        for (const auto& [key, member] : value.AsObject()) {
            if (!member.IsNull()) {
                // For keys that `Compare` holds equal, the last value wins. With an order that
                // ignores case, {"a": 1, "A": 2} leaves one entry, with key "a" and value 2.
                entries.insert_or_assign(key, JsonConverter<T>::ReadJson(member));
            }
        }
        return entries;
    }

    static JsonValue WriteJson(const std::map<std::string, T, Compare>& entries)
    {
        JsonObject object;
        // The members come out in the order of `Compare`, not in that of the document they were
        // read from.
        for (const auto& [key, entry] : entries) {
            object.emplace_back(key, JsonConverter<T>::WriteJson(entry));
        }
        return object;
    }
};

} // namespace ViviruZI::inline Core
