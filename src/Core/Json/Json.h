#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Core/Json/JsonMember.h"
#include "Core/Json/JsonValue.h"

/// Reads and writes records, and anything else that has a `JsonConverter`. A record names its members once:
///
///     struct Course {
///         std::string Id;
///         std::optional<int> Seats;
///         static JsonMembers<Course> JsonTable() { return {{"id", &Course::Id}, {"seats", &Course::Seats}}; }
///     };
///
/// Reading matches a key exactly or else in any letter case, skips unknown keys, and leaves a member as it was
/// initialised when its key is missing or null. Writing puts out every member in table order. A plain text or list
/// member does not tell absent from empty and is written as null when empty; see `JsonKeepEmpty` and `std::optional`.
namespace ViviruZI::inline Core::Json {

/// Throws `JsonError` when the value does not fit. To accept a null, ask for a `std::optional<T>`.
template <class T>
T FromValue(const JsonValue& value)
{
    return JsonConverter<T>::ReadJson(value);
}

template <class T>
JsonValue ToValue(const T& value)
{
    return JsonConverter<T>::WriteJson(value);
}

/// Throws `JsonError` when the text is not JSON or does not fit.
template <class T>
T Read(std::string_view text)
{
    return FromValue<T>(JsonValue::Parse(text));
}

template <class T>
std::optional<T> TryRead(std::string_view text)
{
    try {
        return Read<T>(text);
    } catch (const JsonError&) {
        return std::nullopt;
    }
}

template <class T>
std::string Write(const T& value, JsonFormat format = JsonFormat::Compact)
{
    return ToValue(value).Dump(format);
}

} // namespace ViviruZI::inline Core::Json
