/*
 * Short free functions through which texts are looked up in the living `LocalizationManager` and
 * their tags are filled in.
 */
#include "Localization/StringExtensions.h"

#include "Core/Text/Strings.h"
#include "Localization/LocalizationManager.h"

namespace ViviruZI::Localization {

std::string Translate(std::string_view key)
{
    return LocalizationManager::GetStringFromKeyWithDefault(key);
}

std::string Translate(std::string_view key, std::string_view locale)
{
    return LocalizationManager::GetStringFromKeyWithLocale(key, locale);
}

std::string ReplaceTag(std::string_view input, std::string_view tag, std::string_view replacement)
{
    // The tag "name" replaces each "<name/>". An empty tag leaves the text as it is.
    return tag.empty() ? std::string(input) : ReplaceAll(input, "<" + std::string(tag) + "/>", replacement);
}

} // namespace ViviruZI::Localization
