#include "journeys/Journey.h"

namespace ViviruZI::Testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::Not;

TEST_F(Journey, ASignInFetchesEachListOnce)
{
    Start();
    SignIn();
    Do("wait text=Induction\n wait-log Initial content snapshot loaded");

    std::map<std::string, int> fetched;
    const auto requests = Admin("requests");
    for (const auto& request : requests.AsArray())
        ++fetched[request["operation"].ToText()];
    EXPECT_EQ(fetched["Clients"], 1);
    EXPECT_EQ(fetched["Courses"], 1);
    EXPECT_EQ(fetched["Scenarios"], 1);
}

TEST_F(Journey, ACourseDownloadsAllOfItsScenarios)
{
    Start("phone");
    SignIn();
    Do("click text=Induction\n click text=Download course\n wait-log Successfully downloaded scenario: 2");
    EXPECT_EQ(MediaFiles("1").size(), 2u);
    Do("wait-gone #dl-card-btn\n click text=Yard\n wait text=Start scenario");
}

TEST_F(Journey, ACourseLeavesOutWhatThisVersionCannotPlay)
{
    _platform.Post("scenarios/Hall/republish", R"({"minimalVersion": "99"})");
    Start("phone");
    SignIn();
    Do("click text=Induction\n click text=Download course\n wait-log Successfully downloaded scenario: 2");
    EXPECT_THAT(MediaFiles("1"), ::testing::IsEmpty());
}

TEST_F(Journey, ARepublishedScenarioIsUpdatedInTheQualityThatItHad)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    const auto newId = JsonValue::Parse(_platform.Post("scenarios/Hall/republish"))["id"].ToText();
    Quit();
    StorePreferences({{"SelectedMediaSize", "High"}});

    Start();
    OpenScenario();
    Do("click text=Update scenario");
    Play();
    EXPECT_EQ(WaitForAttempts()[0]["scenarioId"].ToText(), newId);
    EXPECT_THAT(MediaFiles(), ::testing::Each(HasSubstr("normal")));
    EXPECT_THAT(_player->Log(), Not(HasSubstr("-high.")));
}

TEST_F(Journey, AChangeOfQualityReplacesTheDownload)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    Do(R"(click #quality-btn
          click text=High quality
          click text=Done
          click text=Yes)");
    WaitFor([&] { return ::testing::Value(MediaFiles(), Contains(HasSubstr("high"))); });
    Play();
    EXPECT_THAT(MediaFiles(), Not(Contains(HasSubstr("normal"))));
}

TEST_F(Journey, AChangeOfQualityThatCannotStartKeepsTheDownload)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    const auto before = MediaFiles();
    Do(R"(click #quality-btn
          click text=High quality
          click text=Done
          wait text=Yes
          offline
          wait #offline-banner
          click text=Yes)");
    Play();
    EXPECT_EQ(MediaFiles(), before);
}

TEST_F(Journey, AFailedDownloadSaysSoAndCanBeTriedAgain)
{
    ExpectErrorsAbout("ownload");
    Start();
    SignIn();
    OpenScenario();
    Do("wait text=Download scenario");
    _platform.Post("faults", R"({"file": "room.png", "type": "status", "status": 404})");
    Do("click text=Download scenario\n wait #notification-label");
    _platform.Delete("faults");
    Download();
}

TEST_F(Journey, AScenarioThatLeadsToNoSceneIsRefusedOnItsDetailsScreen)
{
    _platform.Post("scenarios/Hall/republish", R"({"startSceneId": "nowhere"})");
    Start();
    SignIn();
    OpenScenario();
    Download();
    Do(R"(click text=Start scenario
          wait text=This scenario cannot be played because some of its scenes are missing.
          wait text=Start scenario)");
    EXPECT_THAT(_player->Log(), HasSubstr("its start scene 'nowhere' is missing"));
    EXPECT_THAT(_player->Log(), Not(HasSubstr("[player] Playing scenario")));
}

TEST_F(Journey, AFilterHidesWhatIsNotDownloaded)
{
    Start("phone");
    SignIn();
    OpenScenario();
    Download();
    Do(R"(click #close-button
          wait text=Yard
          click #filter-btn
          click text=Downloaded
          click text=Done
          wait-gone text=Yard
          wait text=Hall)");
}

TEST_F(Journey, SettingsChangeTheProfileTheStorageAndTheLanguage)
{
    Start();
    SignIn();
    OpenScenario();
    Download();
    Do(R"(click #close-button
          click #settings-button
          click text=Edit
          click #first-name-input
          type a
          click text=Save
          click text=Delete all downloads
          wait text=Are you sure you want to delete all downloads?
          click .confirm-popup__action-btn
          wait text=You have no scenarios downloaded on this device.
          click #language-button
          click text=German
          click text=Done
          wait text=Einstellungen)");
    EXPECT_EQ(Admin("users")[0]["firstName"].ToText(), "Robina");
    EXPECT_THAT(MediaFiles(), ::testing::IsEmpty());

    Start();
    Do("wait text=Kurse");
}

} // namespace

} // namespace ViviruZI::Testing
