#include "AppConfig/RuntimeSettingsLoader.h"
#include "Core/Support/TempDirectory.h"

#include <gmock/gmock.h>

namespace ViviruZI::AppConfig {
namespace {

using testing::AllOf;
using testing::HasSubstr;

TEST(RuntimeSettingsTest, TheShippedFileLoadsWithItsShades)
{
    const auto loaded = RuntimeSettingsLoader::Load();
    ASSERT_TRUE(loaded.IsSuccess) << loaded.Error;
    EXPECT_EQ(loaded.Value.AccessType, AccessType::UserLogin);
    EXPECT_NEAR(loaded.Value.PrimaryColor.PressedColor.R, 0.75 * 0xE7 / 255, 1e-5);
}

TEST(RuntimeSettingsTest, AFailureNamesTheFileAndTheMember)
{
    const Testing::TempDirectory folder;
    const std::pair<const char*, const char*> cases[] = {
        {R"({"primaryColor": "orange"})", "primaryColor"},
        {R"({"accessType": "Everyone"})", "accessType"},
        {R"({"version": "1"})", "serverUrl"},
        {"{", ""},
    };
    for (const auto& [text, member] : cases) {
        EXPECT_THAT(RuntimeSettingsLoader::Load(folder.Write("build.json", text)).Error,
                    AllOf(HasSubstr("build.json"), HasSubstr(member)));
    }
    EXPECT_THAT(RuntimeSettingsLoader::Load(folder / "absent.json").Error, HasSubstr("absent.json"));
}

} // namespace
} // namespace ViviruZI::AppConfig
