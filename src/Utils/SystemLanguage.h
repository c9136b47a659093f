#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::Utils {

// clang-format off
enum class SystemLanguage {
    Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch, English, Estonian,
    Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic, Indonesian, Italian, Japanese, Korean,
    Latvian, Lithuanian, Norwegian, Polish, Portuguese, Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish,
    Swedish, Thai, Turkish, Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Hindi, Unknown
};
// clang-format on

/// Between languages and their upper-case two-letter codes. A few codes are our own, such as "IW" for Hebrew.
namespace LocalizationConverter {

/// `Unknown` for a code that is not in the table. Letter case does not matter.
SystemLanguage GetSystemLanguageFromTwoLetterIsoCode(std::string_view isoCode);
/// Empty for a language without a code.
std::string GetTwoLetterIsoCodeFromSystemLanguage(SystemLanguage language);

} // namespace LocalizationConverter

namespace LanguageHelper {

/// The language that the device is set to; `Unknown` until start-up has asked the device.
SystemLanguage DeviceLanguage();
void SetDeviceLanguage(SystemLanguage language);

/// `Unknown` stands for the device's language, and a language without a code gives "EN".
std::string Get2LetterISOCodeFromSystemLanguage(SystemLanguage overrideLanguage = SystemLanguage::Unknown);

} // namespace LanguageHelper

} // namespace ViviruZI::Utils
