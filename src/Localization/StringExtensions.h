#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::Localization {

/// The text of a key in the current language.
std::string Translate(std::string_view key);
std::string Translate(std::string_view key, std::string_view locale);

/// Replaces every "<tag/>".
std::string ReplaceTag(std::string_view input, std::string_view tag, std::string_view replacement);

} // namespace ViviruZI::Localization
