/*
 * Checks small utilities: typed preferences and their stored text, color conversion and language
 * codes. The preference tests write raw values to the store and read them through the typed
 * variables, then go the other way.
 */
#include "Utils/ColorHSV.h"
#include "Utils/LocalPrefs.h"
#include "Utils/SystemLanguage.h"

#include <gmock/gmock.h>

namespace ViviruZI::Utils {
namespace {

using namespace LocalPrefs::Variables;

TEST(LocalPrefsTest, ValuesThatDoNotFitReadAsFalseOrTheDefault)
{
    // The variables are not handed this store, yet they read what is written to it, so it must be
    // alive before they are used.
    Preferences store;
    EXPECT_TRUE(GyroEnabled.Get());
    EXPECT_EQ(SelectedGroup.Get(), std::nullopt);
    // A stored 2 reads as false, not as the default, which is true.
    store.SetInt("GyroEnabled", 2);
    EXPECT_FALSE(GyroEnabled.Get());

    // Names match by exact case and numbers are not accepted, so each of these falls back to the
    // default.
    for (const char* text : {"lastadded", "7", "Nonsense"}) {
        store.SetString("FiltersSortBy", text);
        EXPECT_EQ(FiltersSortByType.Get(), SortFilterType::Alphabetical) << text;
    }
    FiltersSortByType.Set(SortFilterType::LastAdded);
    EXPECT_EQ(store.GetString("FiltersSortBy"), "LastAdded");
    EXPECT_EQ(FiltersSortByType.Get(), SortFilterType::LastAdded);
}

TEST(LocalPrefsTest, OrganizationsAreOneSpacedList)
{
    using namespace LocalPrefs::OrganizationsFilters;
    Preferences store;
    store.SetString("OrganizationsFilters", " a  b ");
    EXPECT_THAT(GetFilteredOutOrganizations(), testing::ElementsAre("a", "b"));
    // Saving replaces the list, so "a" is gone, and repeated or outer spaces are not kept.
    SaveOrganizationsFiltersList({"b", "c"});
    EXPECT_EQ(store.GetString("OrganizationsFilters"), "b c");
}

TEST(ColorHSVTest, ConvertsBothWays)
{
    // With blue the largest, the hue is (4 + (0.2 - 0.4) / 0.8) / 6 = 0.625. The second case gives
    // (0 - 0.5) / 6 = -1/12: a negative hue is not wrapped into 0 to 1. Grey has no hue and gets
    // 0.
    const std::pair<Engine::Color, float> cases[] = {{{0.2f, 0.4f, 1, 0.5f}, 0.625f},
                                                     {{1, 0, 0.5f, 1}, -1 / 12.0f},
                                                     {{0, 1, 0, 1}, 1 / 3.0f},
                                                     {{0.5f, 0.5f, 0.5f}, 0}};
    for (const auto& [color, hue] : cases) {
        const auto hsv = ColorHSV::FromColor(color);
        EXPECT_NEAR(hsv.h, hue, 1e-6);
        // Compared in 8-bit steps, because the float round trip need not be exact.
        EXPECT_EQ(Engine::Color32::From(hsv.ToColor()), Engine::Color32::From(color));
    }
}

TEST(SystemLanguageTest, CodesMatchTheirLanguages)
{
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage::Hebrew), "IW");
    // A language without a code of its own becomes English here, while the reverse lookup reports
    // an unknown code as Unknown.
    EXPECT_EQ(LanguageHelper::Get2LetterISOCodeFromSystemLanguage(SystemLanguage::Hindi), "EN");
    EXPECT_EQ(LocalizationConverter::GetSystemLanguageFromTwoLetterIsoCode("vi"), SystemLanguage::Vietnamese);
    EXPECT_EQ(LocalizationConverter::GetSystemLanguageFromTwoLetterIsoCode("xx"), SystemLanguage::Unknown);
}

} // namespace
} // namespace ViviruZI::Utils
