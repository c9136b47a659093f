/*
 * Formats a number through ICU's formatter for the given language, and falls back to fmt's
 * notation with a full stop when ICU reports a failure or yields no formatter.
 */
#include "Core/Text/DisplayNumbers.h"

#include <fmt/format.h>
#include <unicode/decimfmt.h>
#include <unicode/locid.h>

#include <memory>

namespace ViviruZI::inline Core {

std::string FormatDecimalForReader(double value, int decimals, const std::string& language)
{
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::NumberFormat> format(
        icu::NumberFormat::createInstance(icu::Locale::createCanonical(language.c_str()), status));
    if (U_FAILURE(status) || !format)
        return fmt::format("{:.{}f}", value, decimals);
    format->setGroupingUsed(false);
    // Equal lower and upper limits fix the number of decimals: with 2, the value 1.5 becomes
    // "1.50" in English.
    format->setMinimumFractionDigits(decimals);
    format->setMaximumFractionDigits(decimals);
    icu::UnicodeString formatted;
    format->format(value, formatted);
    std::string text;
    return formatted.toUTF8String(text);
}

} // namespace ViviruZI::inline Core
