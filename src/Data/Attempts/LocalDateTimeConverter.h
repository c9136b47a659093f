#pragma once

#include <string_view>

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"

namespace ViviruZI::inline Data {

/// The times of recorded events: the device's wall clock with its offset, to the second.
struct LocalDateTimeConverter {
    static constexpr std::string_view Format = "yyyy-MM-ddTHH:mm:sszzzz";

    /// Never fails, so that one bad time does not cost a whole attempt: it reads as the earliest date. A text without
    /// a zone is local time.
    static DateTime ReadJson(const JsonValue& value);
    static JsonValue WriteJson(DateTime time);
};

} // namespace ViviruZI::inline Data
