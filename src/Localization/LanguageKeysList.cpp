/*
 * Expands the same list of texts as `L.h`, here into a map from key to English.
 */
#include "Localization/LanguageKeysList.h"

namespace ViviruZI::Localization::LanguageKeysList {

const std::map<std::string_view, std::string_view>& KeyListDictionary()
{
    static constexpr std::pair<std::string_view, std::string_view> entries[] = {
        {"NoKeySelected", "No Key selected."},
#define TEXT(key, english, ...) {#key, english},
#include "Localization/Texts.def"
#undef TEXT
    };
    // Built on the first call. Its views point at string literals, which last as long as the
    // program.
    static const std::map<std::string_view, std::string_view> texts(std::begin(entries), std::end(entries));
    return texts;
}

} // namespace ViviruZI::Localization::LanguageKeysList
