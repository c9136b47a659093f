/*
 * Pairs the JSON names of a language and its translations with the members that are read and
 * written under them.
 */
#include "Data/LanguageData.h"

#include "Core/Json/Json.h"

namespace ViviruZI::inline Data {

JsonMembers<TranslationData> TranslationData::JsonTable()
{
    return {{"key", &TranslationData::Key}, {"value", &TranslationData::Value}};
}

JsonMembers<LanguageData> LanguageData::JsonTable()
{
    return {{"locale", &LanguageData::Locale}, {"translations", &LanguageData::Translations}};
}

} // namespace ViviruZI::inline Data
