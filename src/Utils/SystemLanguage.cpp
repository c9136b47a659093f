/*
 * Converts between languages and two-letter codes by position: an enumerator's value is the index
 * of its code in one table, so the two must change together. The device's language is a plain
 * variable that stands in when a caller names no language.
 */
#include "Utils/SystemLanguage.h"

#include "Core/Text/Strings.h"

#include <algorithm>
#include <array>

namespace ViviruZI::Utils {
namespace {

/// In the order of the enumeration.
constexpr std::array<std::string_view, 40> Codes{"AF", "AR", "EU", "BY", "BG", "CA", "ZH", "CS", "DA", "NL",
                                                 "EN", "ET", "FO", "FI", "FR", "DE", "EL", "IW", "HU", "IS",
                                                 "IN", "IT", "JA", "KO", "LV", "LT", "NO", "PL", "PT", "RO",
                                                 "RU", "SH", "SK", "SL", "ES", "SV", "TH", "TR", "UK", "VI"};

SystemLanguage deviceLanguage = SystemLanguage::Unknown;

} // namespace

SystemLanguage LocalizationConverter::GetSystemLanguageFromTwoLetterIsoCode(std::string_view isoCode)
{
    const auto found = std::ranges::find(Codes, ToUpper(isoCode));
    // The distance from the table's start is the enumerator's value: "de" becomes "DE", found at
    // 15, which is German.
    return found == Codes.end() ? SystemLanguage::Unknown : static_cast<SystemLanguage>(found - Codes.begin());
}

std::string LocalizationConverter::GetTwoLetterIsoCodeFromSystemLanguage(SystemLanguage language)
{
    const auto index = static_cast<size_t>(language);
    // The enumerators after Vietnamese, 40 to 43, lie past the table and give an empty string.
    return std::string(index < Codes.size() ? Codes[index] : "");
}

SystemLanguage LanguageHelper::DeviceLanguage()
{
    return deviceLanguage;
}

void LanguageHelper::SetDeviceLanguage(SystemLanguage language)
{
    deviceLanguage = language;
}

std::string LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage overrideLanguage)
{
    const auto code = LocalizationConverter::GetTwoLetterIsoCodeFromSystemLanguage(
        overrideLanguage == SystemLanguage::Unknown ? deviceLanguage : overrideLanguage);
    // With no override and the device's language still Unknown, index 43 has no code, so the
    // answer is "EN".
    return code.empty() ? "EN" : code;
}

} // namespace ViviruZI::Utils
