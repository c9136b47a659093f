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

// The trainee is addressed in one voice in each language: German says "du", as most of its texts always did. A capital
// "Sie" or "Ihr" inside a sentence is the formal address; at a sentence's start only "Sie" with a plural verb is, since
// "Sie hört dir zu" speaks of the persona.
TEST(Translations, GermanAddressesTheTraineeAsDu)
{
    const auto languages = Json::FromValue<std::vector<LanguageData>>(
        JsonValue::Parse(Files::ReadAll(AssetPath("languages/languages-new.json")))["data"]["languages"]);
    const auto german = std::ranges::find(languages, std::string("DE"), &LanguageData::Locale);
    ASSERT_NE(german, languages.end());

    static const std::regex formal(R"((^|[.!?]\s+|[^.!?\s]\s+)(Sie|Ihnen|Ihre?[mnrs]?)\s+(\S+))");
    const auto isFormal = [](const std::smatch& match) {
        const bool opensSentence = match[1].length() == 0 || match[1].str().find_first_of(".!?") != std::string::npos;
        const std::string next = match[3];
        return !opensSentence || (match[2] == "Sie" && (next.ends_with("en") || next == "sind"));
    };
    int informal = 0;
    for (const auto& [key, text] : german->Translations) {
        for (auto match = std::sregex_iterator(text.begin(), text.end(), formal); match != std::sregex_iterator();
             ++match)
            EXPECT_FALSE(isFormal(*match)) << key << ": " << text;
        static const std::regex du(R"(\b(du|dir|dich|dein\w*)\b)");
        informal += std::regex_search(text, du) ? 1 : 0;
    }
    EXPECT_GT(informal, 40);

    // The check itself tells the two apart.
    const auto flags = [&](const std::string& text) {
        return std::any_of(std::sregex_iterator(text.begin(), text.end(), formal), std::sregex_iterator(), isFormal);
    };
    EXPECT_TRUE(flags("Versuchen Sie es gleich noch einmal."));
    EXPECT_TRUE(flags("Sie haben das Gespräch verlassen."));
    EXPECT_TRUE(flags("Bitte prüfen: Ihr Zertifikat wurde abgelehnt."));
    EXPECT_FALSE(flags("Die Figur ist eine KI. Sie hört dir zu."));
    EXPECT_FALSE(flags("Du hast das Gespräch verlassen."));
}

} // namespace
} // namespace ViviruZI::Localization
