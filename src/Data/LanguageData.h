#pragma once

#include "Core/Json/JsonFwd.h"

#include <string>
#include <vector>

namespace ViviruZI::inline Data {

struct TranslationData {
    std::string Key;
    std::string Value;

    static JsonMembers<TranslationData> JsonTable();
    bool operator==(const TranslationData&) const = default;
};

/// The texts of one language in the translation resource.
struct LanguageData {
    std::string Locale;
    std::vector<TranslationData> Translations;

    static JsonMembers<LanguageData> JsonTable();
    bool operator==(const LanguageData&) const = default;
};

} // namespace ViviruZI::inline Data
