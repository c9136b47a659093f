/*
 * Checks what survives on disk between starts: the device's id and the local highscores. Both
 * tests work in a temporary folder set as the global storage root, and change files directly to
 * imitate damage or late arrivals.
 */
#include "Application/Bootstrap/DeviceIdentity.h"
#include "Application/Presentation/Services/LocalHighscoreHandler.h"
#include "Core/Files/Files.h"
#include "Core/Preferences.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Device/Device.h"
#include "Utils/AppStorage.h"

#include <gmock/gmock.h>

namespace ViviruZI::Application {
namespace {

class StoredState : public ::testing::Test {
protected:
    StoredState() { Utils::AppStorage::SetRoot(_root.Path()); }
    ~StoredState() override { Utils::AppStorage::SetRoot({}); }

    // Builds the device info afresh, as a new start would, and returns the id it settles on.
    std::string DeviceIdWhenTheSystemSays(const std::string& id) const
    {
        return BuildDeviceInfo(_root.Path(), {.UniqueIdentifier = id}, "5.0.0").Id;
    }

    Testing::TempDirectory _root;
    Preferences _preferences;
};

TEST_F(StoredState, ADeviceKeepsItsFirstIdUntilThePlatformAssignsAnother)
{
    // "n/a" is passed through but not kept, so the next real id can still become the first.
    EXPECT_EQ(DeviceIdWhenTheSystemSays("n/a"), "n/a");
    EXPECT_EQ(DeviceIdWhenTheSystemSays("first"), "first");
    EXPECT_EQ(DeviceIdWhenTheSystemSays("second"), "first");

    _root.Write("DeviceRegistration/currentDeviceId.json", "{ damaged");
    // The id outlives its damaged file, so it cannot have been kept there alone.
    EXPECT_EQ(DeviceIdWhenTheSystemSays("n/a"), "first");

    // The assigned id wins over the kept one and loses its surrounding whitespace.
    _root.Write("DeviceRegistration/deviceId.json", " assigned\n");
    EXPECT_EQ(DeviceIdWhenTheSystemSays("second"), "assigned");
}

TEST_F(StoredState, HighscoresOnlyRiseAndThoseMovedInLateSurviveTheNextSave)
{
    using namespace LocalHighscoreHandler;
    EXPECT_EQ(GetHighScore("1"), -1);
    SetHighScore("1", 3);
    SetHighScore("1", 2);

    // Puts an older file under scores already set: key "1" has 1 here but stands at 3, and "old"
    // is new. The next save must merge them, giving 3 and 5.
    _root.Write("highscores.json", R"({"entries": [{"key": "1", "score": 1}, {"key": "old", "score": 5}]})");
    // Zero is a real score, distinct from the -1 that means none.
    SetHighScore("2", 0);

    EXPECT_THAT((std::array{GetHighScore("1"), GetHighScore("2"), GetHighScore("old")}),
                ::testing::ElementsAre(3, 0, 5));
    EXPECT_THAT(Files::ReadAll(_root / "highscores.json"), ::testing::HasSubstr("old"));
}

} // namespace

} // namespace ViviruZI::Application
