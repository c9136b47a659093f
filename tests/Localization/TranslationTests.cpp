#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Localization/LanguageKeysList.h"
#include "Localization/LocalizationManager.h"

#include <gmock/gmock.h>

#include <regex>
#include <set>

namespace ViviruZI::Localization {
namespace {

/// In any order, because a language may need them in another.
std::multiset<std::string> TagsAndPlaceholders(const std::string& text)
{
    static const std::regex marks(R"(<link=<\w+/>>|<[^<>]*>|\{\d+\}|•)");
    return {std::sregex_token_iterator(text.begin(), text.end(), marks), std::sregex_token_iterator()};
}

TEST(Translations, EveryLanguageOnOfferHasEveryKeyWithTheTagsOfTheEnglish)
{
    const auto languages = Json::FromValue<std::vector<LanguageData>>(
        JsonValue::Parse(Files::ReadAll(AssetPath("languages/languages-new.json")))["data"]["languages"]);

    for (const auto& item : LocalizationManager::GetCurrentLanguageItems()) {
        SCOPED_TRACE(item.Locale);
        const auto language = std::ranges::find(languages, item.Locale, &LanguageData::Locale);
        ASSERT_NE(language, languages.end());
        // English is built in; its entry only makes it a language that can be chosen.
        if (item.Locale == LocalizationManager::DefaultLocale)
            continue;

        auto untranslated = LanguageKeysList::KeyListDictionary();
        untranslated.erase("NoKeySelected");
        for (const auto& [key, text] : language->Translations) {
            const auto english = untranslated.extract(key);
            ASSERT_TRUE(english) << key << " is unknown or repeated";
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_EQ(TagsAndPlaceholders(text), TagsAndPlaceholders(std::string(english.mapped()))) << key;
        }
        EXPECT_THAT(untranslated, testing::IsEmpty());
    }
}

} // namespace
} // namespace ViviruZI::Localization
