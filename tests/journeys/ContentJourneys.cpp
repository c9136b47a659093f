/*
 * Runs the player through whole content journeys: signing in, downloading, updating, changing
 * quality, filtering, changing settings and playing. A test first sets up the platform through
 * _platform or the stored preferences, then starts the player and sends it newline-separated steps
 * through Do. The wait steps are what keep test and player in step, since the checks that follow
 * mostly read the requests, the media files or the log just once. A fault or republish therefore
 * has to be posted before the step that is meant to meet it. The last tests replace the usual
 * content with a scenario written by their own fixture.
 */
#include "Engine/Graphics/Image.h"
#include "journeys/Journey.h"

#include <fmt/format.h>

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

    // Indexing creates a missing entry as 0, so a list that was never fetched fails the checks
    // below just as one fetched twice does.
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
    // The log line for scenario 2 is the signal that the course is done; the files counted next
    // belong to scenario 1, so that one must have finished by then.
    Do("click text=Induction\n click text=Download course\n wait-log Successfully downloaded scenario: 2");
    EXPECT_EQ(MediaFiles("1").size(), 2u);
    // The card fades out, then keeps its place until it goes, 350 ms after it began to fade; only then do the
    // scenarios below it move up.
    Do("wait-gone #dl-card-btn\n sleep 0.2\n click text=Yard\n wait text=Start scenario");
}

TEST_F(Journey, ACourseLeavesOutWhatThisVersionCannotPlay)
{
    _platform.Post("scenarios/Hall/republish", R"({"minimalVersion": "99"})");
    Start("phone");
    SignIn();
    // Scenario 1 is the one left out, so the wait is for the other one; without it the empty
    // folder would prove nothing, as the downloads might not have begun.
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
    // The first download was made in normal quality. Storing High between the two runs sets the
    // preference against the files on disk, and the update has to follow the files.
    StorePreferences({{"SelectedMediaSize", "High"}});

    Start();
    OpenScenario();
    Do("click text=Update scenario");
    Play();
    // The republish returned a new id, so an attempt recorded under it shows that the updated
    // scenario was played and not the old download.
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
    // The new download goes on after the click on Yes, so the files are polled. One high file ends
    // the wait; that the normal ones are gone is checked only after playing.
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
    // The connection is cut only once the question is on screen, and the banner is awaited before
    // Yes, so that the player already knows it is offline when the change is confirmed.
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
    // Without its first letter the word matches both "Download" and "download".
    ExpectErrorsAbout("ownload");
    Start();
    SignIn();
    OpenScenario();
    Do("wait text=Download scenario");
    _platform.Post("faults", R"({"file": "room.png", "type": "status", "status": 404})");
    Do("click text=Download scenario\n wait #notification-label");
    // The fault has to go before the second try, which would otherwise get the same 404 for
    // room.png.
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
    // The download itself succeeds; the refusal comes on starting. Waiting for the start button
    // again shows that the details screen is still there.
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
    // Yard is awaited before the filter is set, since wait-gone would otherwise pass on a list
    // that had not yet shown it.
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
    // The typed "a" is added to the name already in the field, so Robin becomes Robina on the
    // platform.
    EXPECT_EQ(Admin("users")[0]["firstName"].ToText(), "Robina");
    EXPECT_THAT(MediaFiles(), ::testing::IsEmpty());

    Start();
    Do("wait text=Kurse");
}

/// "Cellar", whose media fall short: its scenes come in the lowest quality only, and one subtitle file is empty.
class MediaThatFallShort : public Journey {
protected:
    MediaThatFallShort()
        : Journey([](const TempDirectory& content) {
              // Builds one scene as JSON. Doubled braces come out as single ones, {0} serves as
              // the id and name of the scene and the id of its video, and elements must already be
              // a comma-separated list.
              const auto scene = [](const char* id, const char* subtitles, const char* elements) {
                  return fmt::format(R"({{"id": "{0}", "name": "{0}", "video": {{"id": "{0}",
                      "qualities": [{{"quality": "LOW", "kind": "IMAGE_360", "url": "cellar.png"}}],
                      "subtitles": [{{"language": "en", "url": "{1}"}}]}}, "elements": [{2}]}})",
                                     id, subtitles, elements);
              };
              // This is a format held in a variable, which fmt cannot check at compile time, hence
              // fmt::runtime where it is used. The question and its answer share a groupUuid,
              // which ties them together.
              const std::string choice = R"({{"id": "{0}", "kind": "{1}", "label": "{2}", "showLabel": true,
                  "groupKind": "MPC", "groupUuid": "q", "points": {3}, "linkToId": "end", "anchorX": -10, "anchorY": 0}})";
              const std::string elements = fmt::format(fmt::runtime(choice), "which", "QUESTION", "Which way?", 0) +
                                           "," + fmt::format(fmt::runtime(choice), "left", "ANSWER", "Left", 10);
              // Passed on as an argument and never as a format, so its braces stay single.
              const std::string finish = R"({"id": "finish", "kind": "BUTTON", "label": "Finish", "showLabel": true,
                  "linkToEnding": true, "anchorX": 0, "anchorY": -15})";
              // The sizes promise three qualities while the scenes offer LOW alone. Scores run
              // from 0 points, "Try again.", to 10 points, "Well done.".
              content.Write("Cellar/scenario.json",
                            fmt::format(R"({{"id": "301", "draftId": "3", "name": "Cellar", "imageUrl": "cellar.png",
                  "directlyAccessible": true, "startSceneId": "question",
                  "sizes": [{{"quality": "LOW", "byteSize": 1153434}}, {{"quality": "MEDIUM", "byteSize": 1153434}},
                            {{"quality": "HIGH", "byteSize": 1153434}}],
                  "scoringSystem": {{"kind": "ADD", "endingSettings": [{{"points": 0, "stars": 1, "description": "Try again."}},
                                                                    {{"points": 10, "stars": 3, "description": "Well done."}}]}},
                  "scenes": [{}, {}]}})",
                                        scene("question", "empty.srt", elements.c_str()),
                                        scene("end", "tight.srt", finish.c_str())));
              content.Write("Cellar/cellar.png", Engine::Image(256, 128, {200, 120, 40, 255}).EncodePng());
              content.Write("Cellar/empty.srt", "");
              // A single cue of nine minutes keeps the subtitle up for as long as a test is likely
              // to stay in the scene.
              content.Write("Cellar/tight.srt", "1\n00:00:00,000 --> 00:09:00,000\nMind the step.\n");
          })
    {
    }
};

TEST_F(MediaThatFallShort, AHeadsetPlaysThemInTheQualityThereIsWithoutTheSubtitlesThatAreEmpty)
{
    Start("quest");
    SignIn();
    OpenScenario("Cellar");
    Download();
    // The folder goes by the draftId, 3, and not by the id, 301.
    const auto files = MediaFiles("3");
    EXPECT_THAT(files, Contains(HasSubstr("imagequestion-")));
    // The empty subtitle file is still downloaded and stored; it must merely not get in the way of
    // playing.
    EXPECT_THAT(files, Contains("subtitle-videoquestion-en.srt"));
    EXPECT_THAT(_player->Log(), HasSubstr("The video question has no"));
    Play();
    // This ending needs 10 points, which only the answer "Left" gives, so it shows that the choice
    // worked and was scored.
    Do("wait text=Well done.");
}

TEST_F(MediaThatFallShort, GermanSizesHaveADecimalComma)
{
    // Stored before the first start, so that the sign-in is already in German and the steps can
    // wait for German texts.
    StorePreferences({{"ApplicationLanguage", "3"}});
    Start("tablet");
    Do("click #signin-button\n wait #code-field\n type 123456\n click #signin-button\n wait text=Hallo Robin");
    // The size is 1153434 bytes, and 1153434 / 1048576 is 1.1, written "1,1" in German.
    Do("click text=Szenarien\n click text=Cellar\n wait text=· 1,1 MB");
}

} // namespace

} // namespace ViviruZI::Testing
