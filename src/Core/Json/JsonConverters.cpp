/*
 * Reads floats, texts and dates through the accessors of `JsonValue`, and throws `JsonError` when
 * the value does not fit.
 */
#include "Core/Json/JsonConverters.h"

#include <cmath>

namespace ViviruZI::inline Core {

float JsonConverter<float>::ReadJson(const JsonValue& value)
{
    const auto number = static_cast<float>(value.AsDouble());
    // A finite double can still be too large: 1e39 becomes infinity in the cast and is refused
    // here.
    if (!std::isfinite(number)) {
        throw JsonError("The number does not fit a 32-bit float");
    }
    return number;
}

std::string JsonConverter<std::string>::ReadJson(const JsonValue& value)
{
    // Booleans, arrays and objects go on to `AsString`, which throws.
    return value.IsNumber() || value.IsNull() ? value.ToText() : value.AsString();
}

DateTime JsonConverter<DateTime>::ReadJson(const JsonValue& value)
{
    if (const std::optional<DateTime> time = DateTime::Parse(value.AsString())) {
        return *time;
    }
    throw JsonError("Expected a date and time");
}

JsonValue JsonConverter<DateTime>::WriteJson(const DateTime& value)
{
    return value.ToIso8601();
}

} // namespace ViviruZI::inline Core
