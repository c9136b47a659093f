#include "Core/Files/Assets.h"
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Localization/LanguageKeysList.h"
#include "Localization/LocalizationManager.h"

#include <fmt/format.h>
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

std::vector<LanguageData> ShippedLanguages()
{
    return Json::FromValue<std::vector<LanguageData>>(
        JsonValue::Parse(Files::ReadAll(AssetPath("languages/languages-new.json")))["data"]["languages"]);
}

TEST(Translations, EveryLanguageOnOfferHasEveryKeyWithTheTagsOfTheEnglish)
{
    const auto languages = ShippedLanguages();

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
    const auto languages = ShippedLanguages();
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

// The other languages keep the voice that their texts always had: Dutch "je", French "vous", Italian and Spanish the
// informal "tu"/"tú". A formal word is either a pronoun that only the other voice uses or, where the pronoun is
// ambiguous ("su" is also "its"), an imperative in the other voice of a verb that the texts use.
struct Register {
    std::string locale;
    std::regex otherVoice;
    std::regex ownVoice;
    int atLeast;
    std::string flagged;
    std::string kept;
};

/// One of the words, whole. The texts are UTF-8, where `\b` takes an accented letter for a word's end ("êtes").
std::string Words(std::string_view words)
{
    return fmt::format(R"re((^|[\s("'])({})($|[\s.,:;!?)"']))re", words);
}

bool Matches(const std::regex& pattern, const std::string& text)
{
    static const std::regex markup(R"(<[^<>]*>)");
    return std::regex_search(std::regex_replace(text, markup, " "), pattern);
}

TEST(Translations, EachLanguageAddressesTheTraineeInOneVoice)
{
    const std::vector<Register> registers = {
        {"NL", std::regex(Words("[Uu]|[Uu]w")), std::regex(Words("[Jj]e|[Jj]ij|[Jj]ou|[Jj]ouw")), 40,
         "Controleer uw verbinding en probeer het opnieuw.", "Controleer je verbinding. <u>Meer informatie</u>"},
        {"FR", std::regex(Words("[Tt]u|toi|[Tt]on|[Tt]a|[Tt]es|te") + R"(|(^|\s)t(’|')\w)"),
         std::regex(Words("[Vv]ous|[Vv]otre|[Vv]os")), 40, "Vérifie ta connexion et réessaie.",
         "Vous y êtes presque : vérifiez votre connexion, elle est prête."},
        {"IT",
         std::regex(Words("Riprovi|Controlli|Chieda|Inserisca|Liberi|Colleghi|Guardi|Tocchi|Vada|Scelga|Attivi|Chiuda|"
                          "Reinstalli|Aggiorni|Elimini") +
                    R"(|[^.!?\s]\s+(Lei|Suo|Sua|Suoi|Sue|Le|La)($|[\s.,:;!?]))"),
         std::regex(Words("[Tt]u|[Tt]uo|[Tt]ua|[Tt]uoi|[Tt]ue|ti|te")), 20,
         "Chieda al Suo amministratore di controllarlo.", "Chiedi al tuo amministratore. La piattaforma risponde."},
        {"ES",
         std::regex(Words("[Uu]sted|[Uu]stedes|Inténtelo|Vuelva|Compruebe|Pida|Introduzca|Libere|Conecte|Mire|Cierre|"
                          "Elimine|Actualice|Reinstale|Pulse|Obtenga")),
         std::regex(Words("[Tt]u|[Tt]us|te|ti")), 30, "Pida a su administrador que lo revise.",
         "Pide a tu administrador que revise su certificado."},
    };
    const auto languages = ShippedLanguages();
    for (const auto& language : registers) {
        SCOPED_TRACE(language.locale);
        const auto found = std::ranges::find(languages, language.locale, &LanguageData::Locale);
        ASSERT_NE(found, languages.end());
        int own = 0;
        for (const auto& [key, text] : found->Translations) {
            EXPECT_FALSE(Matches(language.otherVoice, text)) << key << ": " << text;
            own += Matches(language.ownVoice, text) ? 1 : 0;
        }
        EXPECT_GE(own, language.atLeast);

        // The check itself tells the two voices apart.
        EXPECT_TRUE(Matches(language.otherVoice, language.flagged));
        EXPECT_FALSE(Matches(language.otherVoice, language.kept));
        EXPECT_TRUE(Matches(language.ownVoice, language.kept));
    }
}

} // namespace
} // namespace ViviruZI::Localization
