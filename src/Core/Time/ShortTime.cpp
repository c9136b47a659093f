/*
 * Writes hours and minutes in ICU's short time style for a locale. The neutral locale, or a
 * failure to create the formatter, gives two-digit hours and minutes instead.
 */
#include "Core/Time/ShortTime.h"

#include <fmt/format.h>
#include <unicode/datefmt.h>
#include <unicode/timezone.h>

#include <memory>

namespace ViviruZI::inline Core {

std::string FormatShortTime(const CivilTime& time, const char* localeName)
{
    const icu::Locale locale(localeName);
    const bool isNeutral = locale == icu::Locale("en_US_POSIX") || locale == icu::Locale("c");
    const std::unique_ptr<icu::DateFormat> format(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
    if (isNeutral || !format)
        return fmt::format("{:02}:{:02}", time.Hour, time.Minute);

    // The time is in its zone already.
    format->setTimeZone(*icu::TimeZone::getGMT());
    icu::UnicodeString formatted;
    // ICU formats instants, so this builds one on 1 January 1970 in GMT: 15:05 becomes 54,300,000
    // ms.
    format->format(UDate{1} * time.Hour * U_MILLIS_PER_HOUR + time.Minute * U_MILLIS_PER_MINUTE, formatted);
    std::string text;
    return formatted.toUTF8String(text);
}

} // namespace ViviruZI::inline Core
