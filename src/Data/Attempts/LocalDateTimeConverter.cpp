/*
 * Converts event times to and from JSON text in the device's local zone.
 */
#include "Data/Attempts/LocalDateTimeConverter.h"

#include "Core/Json/JsonValue.h"

namespace ViviruZI::inline Data {

DateTime LocalDateTimeConverter::ReadJson(const JsonValue& value)
{
    // `value_or` supplies the earliest date when the text does not parse.
    return DateTime::Parse(value.ToText(), DateTime::Zone::Local).value_or(DateTime::Min());
}

JsonValue LocalDateTimeConverter::WriteJson(DateTime time)
{
    return time.Format(Format, DateTime::Zone::Local);
}

} // namespace ViviruZI::inline Data
