/*
 * Checks which text a lookup gives when a language, a key or the whole resource is absent. The
 * lookups are static and take no manager: constructing a `LocalizationManager` loads the resource
 * and sets the language that they use.
 */
#include "Core/Support/TempDirectory.h"
#include "Localization/L.h"
#include "Localization/LocalizationManager.h"
#include "Utils/LocalPrefs.h"

#include <gmock/gmock.h>

namespace ViviruZI::Localization {
namespace {

struct LocalizationTest : testing::Test {
    Preferences preferences;
    Testing::TempDirectory folder;
    // The null entry must not stop the load. The two Dutch entries hold different texts, so that a
    // test can tell which of them answered.
    std::filesystem::path resource = folder.Write("languages.json", R"({"data": {"languages": [
        {"locale": "EN", "translations": [{"key": "Settings_Title", "value": "Shipped"}, null]},
        {"locale": "nl", "translations": [{"key": "Home_Title_Greeting", "value": "Eerste"}]},
        {"locale": "NL", "translations": [{"key": "Home_Title_Greeting", "value": "Hoi <user_name/>"}]}]}})");
};

TEST_F(LocalizationTest, FallsBackToBuiltInEnglishAndThenTheKey)
{
    const LocalizationManager manager(SystemLanguage::Dutch, resource);
    EXPECT_EQ(L::Home_Title_Greeting("Ana"), "Hoi Ana");
    EXPECT_EQ(Translate("Home_Title_Greeting", "NL"), "Eerste");
    // Dutch lacks this key, and the answer is the built-in English, not the "Shipped" of the
    // file's EN entry.
    EXPECT_EQ(L::Settings_Title(), "Settings");
    EXPECT_EQ(Translate("No_Such_Key"), "No_Such_Key");
}

TEST_F(LocalizationTest, OnlyALoadedLanguageBecomesCurrent)
{
    Utils::LocalPrefs::Variables::ApplicationLanguage.Set("3");
    const LocalizationManager manager(SystemLanguage::Japanese, resource);
    EXPECT_EQ(L::Settings_Title(), "Shipped");
    EXPECT_EQ(LocalizationManager::GetLanguageItemFromId("9").Locale, "EN");

    // "6" selects Dutch. "9" and "3" then change nothing, so the greeting stays Dutch in all three
    // rounds.
    for (const char* id : {"6", "9", "3"}) {
        LocalizationManager::ChangeCurrentLanguageWithId(id);
        EXPECT_EQ(L::Home_Title_Greeting("Ana"), "Hoi Ana") << id;
    }
}

TEST_F(LocalizationTest, FillsInTheAddressesOfTheBuildWithoutAResource)
{
    LocalizationManager manager(SystemLanguage::Dutch, folder / "absent.json");
    manager.SetAddress("website", "https://maker.example/start");
    EXPECT_THAT(L::Demo_Message(), testing::HasSubstr("<link=https://maker.example/start>maker.example</link>"));
}

} // namespace
} // namespace ViviruZI::Localization
