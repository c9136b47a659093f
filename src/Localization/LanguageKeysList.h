#pragma once

#include <map>
#include <string_view>

namespace ViviruZI::Localization::LanguageKeysList {

/// The built-in English text of every key, which is the last resort of every look-up.
const std::map<std::string_view, std::string_view>& KeyListDictionary();

} // namespace ViviruZI::Localization::LanguageKeysList
