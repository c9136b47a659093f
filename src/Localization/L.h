#pragma once

#include "Localization/StringExtensions.h"

#include <array>

namespace ViviruZI::Localization {

/// A text key. Calling it gives the text in the current language, with one argument for each of its tags.
template <typename... Tags>
struct Text {
    constexpr explicit Text(const char* key, Tags... tags) : Key(key), TagNames{tags...} {}

    std::string operator()(std::conditional_t<true, std::string_view, Tags>... values) const
    {
        auto text = Translate(Key);
        [[maybe_unused]] size_t next = 0;
        ((text = ReplaceTag(text, TagNames[next++], values)), ...);
        return text;
    }

    const char* Key;
    std::array<const char*, sizeof...(Tags)> TagNames;
};

} // namespace ViviruZI::Localization

/// Every text that the user reads: `L::Settings_Title()`, `L::Home_Title_Greeting(name)`.
namespace ViviruZI::L {
#define TEXT(key, english, ...) inline constexpr Localization::Text key{#key __VA_OPT__(, ) __VA_ARGS__};
#include "Localization/Texts.def"
#undef TEXT
} // namespace ViviruZI::L
