#include "Application/Migration/MigrationRunner.h"
#include "Application/Migration/Migrations/Migration001_V4ToV5.h"
#include "Application/Migration/Startup/StartupMigrations.h"
#include "Core/Crypto/Sealer.h"
#include "Core/Json/JsonValue.h"
#include "Core/Support/FileFaults.h"
#include "Data/Services/ITokenStorage.h"
#include "MigrationFixture.h"
#include "Platform/Internal/StorageService.h"

namespace ViviruZI::Application {
namespace {

using namespace Testing;
using testing::Contains;
using testing::ElementsAre;
using testing::Field;
using testing::Key;

std::string Result(const std::string& uuid, const std::string& kind = "START")
{
    return R"({"tokenData": {"accessToken": "secret-)" + uuid + R"(", "refreshToken": "secret-r"},
               "eventList": {"events": [{"uuid": ")" +
           uuid + R"(", "kind": ")" + kind + R"("}]}})";
}

struct V4Conversion : MigrationFixture {
    void WriteV4Tree() const
    {
        Write({{"data/Context/token.json", R"({"accessToken": "secret-access", "refreshToken": "secret-refresh"})"},
               {"data/Context/local.json", R"({"verificationCode": "secret-code"})"},
               {"data/highscores.json", R"({"entries": [{"scenarioKey": "7T", "highscore": 3}]})"},
               {"data/Attempts/attempt1.json", Result("one")},
               {"data/Attempts/attempt2.json", Result("two")},
               {"data/Attempts/attempt3.json", R"({"eventList": {}})"},
               {"data/Scenarios/Scenario7T/scenarioStatusData.json",
                R"({"status": 1, "scenarioKey": "7T", "id": 70, "mediaSize": "High"})"},
               {"data/Scenarios/Scenario7T/scenarioData.json", "{}"},
               {"data/Media/old.jpg", "picture"}});
    }

    void Start() { Runtime.Loop().Await(RunStartupMigrationsAsync(Adapters)); }
    int StoredVersion() const { return Prefs->GetInt(MigrationRunner::VersionKey); }
};

TEST_F(V4Conversion, ConvertsATreeIntoWhatThePlatformReadsAndASecondRunChangesNothing)
{
    WriteV4Tree();
    Prefs->SetInt("V4MigrationFlag", 0);
    Start();

    const auto converted = Read("data");
    EXPECT_THAT(converted,
                ElementsAre(Key("Cache/tokens.json"), Key("Cache/verificationCode.json"),
                            Key("PendingEvents/pending_attempts.json"), Key("Scenarios/Scenario7T/scenarioData.json"),
                            Key("Scenarios/Scenario7T/scenarioManifest.json"), Key("highscores.json")));
    EXPECT_EQ(JsonValue::Parse(converted.at("highscores.json")).Dump(), R"({"entries":[{"key":"7T","score":3}]})");
    EXPECT_EQ(JsonValue::Parse(converted.at("Scenarios/Scenario7T/scenarioManifest.json")).Dump(),
              R"({"scenarioId":"70","draftId":"7","testing":true,"status":"Completed","mediaSize":"High",)"
              R"("downloadedAt":"2023-04-05T06:07:08.5000000Z"})");
    for (const auto& file : Files::ListFilesRecursively(Folder / "data"))
        EXPECT_THAT(Files::ReadAll(file), testing::Not(testing::HasSubstr("secret"))) << file;
    EXPECT_EQ(StoredVersion(), 1);
    EXPECT_TRUE(MigrationRunner::MigratedFromV4());
    EXPECT_TRUE(MigrationRunner::MigrationOnlineSyncPending());
    EXPECT_FALSE(Prefs->HasKey("V4MigrationFlag"));

    MigrationRunner::ForgetVersion();
    Start();
    EXPECT_EQ(Read("data"), converted);

    Platform::StorageService storage(Adapters.FileSystem, Folder / "data", Adapters.Sealer);
    EXPECT_EQ(Runtime.Loop().Await(storage.LoadVerificationCodeAsync()), "secret-code");
    EXPECT_EQ(storage.LoadManifestSync({"7", true})->MediaSize, MediaSize::High);
    EXPECT_EQ(Adapters.TokenStorage->LoadTokens(), (TokenData{"secret-access", "secret-refresh"}));
    EXPECT_THAT(Queue(), ElementsAre(Field(&PendingAttempt::AccessToken, "secret-one"),
                                     Field(&PendingAttempt::AccessToken, "secret-two")));
}

TEST_F(V4Conversion, WhicheverFileOperationFailsTheNextStartEndsInTheSameState)
{
    const auto state = [this] {
        auto files = Read("data");
        // The order of the queue means nothing, and a status file beside a manifest is never looked at again.
        files.erase("PendingEvents/pending_attempts.json");
        files.erase("Scenarios/Scenario7T/scenarioStatusData.json");
        return files;
    };
    WriteV4Tree();
    Start();
    const auto expected = state();
    const auto expectedQueue = Queue();

    for (const auto mode : {FileFaults::Mode::Once, FileFaults::Mode::FromThenOn}) {
        for (int operation = 1;; ++operation) {
            SCOPED_TRACE(operation);
            Wipe();
            WriteV4Tree();
            FileFaults faults(operation, mode);
            Start();
            faults.Stop();
            if (!faults.HasStruck()) {
                EXPECT_GT(operation, 40);
                break;
            }

            Start();
            ASSERT_EQ(state(), expected);
            ASSERT_THAT(Queue(), testing::UnorderedElementsAreArray(expectedQueue));
            ASSERT_EQ(StoredVersion(), 1);
            ASSERT_TRUE(MigrationRunner::MigrationOnlineSyncPending());
        }
    }
}

TEST_F(V4Conversion, ADeviceThatHasSealedItsQueueQueuesNoResultThatTurnsUpLater)
{
    WriteV4Tree();
    Start();
    const auto queued = Queue();
    ASSERT_EQ(queued.size(), 2u);

    // A folder of version 4 that is not converted yet makes the conversion run again.
    Write({{"data/Scenarios/Scenario9T/scenarioStatusData.json", R"({"status": 1, "scenarioKey": "9T", "id": 90})"},
           {"data/Attempts/attempt1.json", Result("planted")},
           {"data/Attempts/attempt2.json", Result("two")}});
    Start();

    EXPECT_THAT(Queue(), ElementsAre(Field(&PendingAttempt::AccessToken, "secret-one"),
                                     Field(&PendingAttempt::AccessToken, "secret-two")));
    EXPECT_FALSE(Exists("data/Attempts"));
    const auto files = Read("data");
    EXPECT_THAT(files, Contains(testing::Pair(testing::StartsWith("PendingEvents/attempt1.json."), Result("planted"))));
    EXPECT_THAT(files, Contains(testing::Pair(testing::StartsWith("PendingEvents/attempt2.json."), Result("two"))));
    EXPECT_TRUE(Logs.Contains("attempt1.json is not sealed, though this device seals its queue, and is kept aside"));
}

TEST_F(V4Conversion, AddsResultsToAQueueThatExistsWithoutAskingForAnOnlineCheck)
{
    Write(
        {{"data/PendingEvents/pending_attempts.json", R"([{"id": "a", "events": [{"uuid": "one", "kind": "START"}]}])"},
         {"data/Attempts/attempt1.json", Result("one")},
         {"data/Attempts/attempt2.json", Result("two")}});
    Start();

    EXPECT_THAT(Queue(),
                ElementsAre(Field(&PendingAttempt::Id, "a"), Field(&PendingAttempt::AccessToken, "secret-two")));
    EXPECT_FALSE(Exists("data/Attempts"));
    EXPECT_FALSE(MigrationRunner::MigrationOnlineSyncPending());
}

TEST_F(V4Conversion, DamagedFilesDoNotHoldItUpNorReachTheLogAndAResultIsKept)
{
    Write({{"data/Context/token.json", R"({"accessToken": "secret-access" "refreshToken")"},
           {"data/Attempts/attempt1.json", Result("one", "UNHEARD_OF")}});
    Start();

    EXPECT_EQ(StoredVersion(), 1);
    EXPECT_TRUE(Logs.Contains("Failed to migrate tokens"));
    EXPECT_FALSE(Logs.Contains("secret"));
    EXPECT_THAT(Read("data"), ElementsAre(testing::Pair(testing::StartsWith("PendingEvents/attempt1.json."),
                                                        Result("one", "UNHEARD_OF"))));
}

TEST_F(V4Conversion, TakesTheOldestTokenFormButNeverReplacesAStoredPair)
{
    for (const char* refreshToken : {"first", "second"}) {
        Write({{"data/Context/token.json",
                fmt::format(R"({{"access_token": "a", "refresh_token": "{}"}})", refreshToken)}});
        MigrationRunner::ForgetVersion();
        Start();
        EXPECT_EQ(Adapters.TokenStorage->LoadTokens(), (TokenData{"a", "first"}));
        EXPECT_FALSE(Exists("data/Context"));
    }
    EXPECT_TRUE(Logs.Contains("format=v3-underscore"));
}

TEST_F(V4Conversion, DeletesNothingInARootThatVersion4NeverUsed)
{
    Write(
        {{"data/Media/holiday.jpg", "mine"}, {"data/Context/notes.txt", "mine"}, {"data/Attempts/plan.json", "mine"}});
    const auto before = Read("data");
    Prefs->SetInt("V4MigrationFlag", 1);
    Start();

    EXPECT_EQ(Read("data"), before);
    EXPECT_EQ(StoredVersion(), 1);
}

TEST_F(V4Conversion, MapsEachKindOfScenarioFolder)
{
    const struct {
        const char* StatusData;
        bool HasDescription;
        FolderCounts Counts;
        const char* Status;
        const char* DraftId;
    } cases[] = {
        {R"({"status": " Completed ", "scenarioKey": "9T", "draftId": 4})", false, {.Migrated = 1}, "Completed", "4"},
        {R"({"status": "Downloading", "scenarioKey": "9"})", true, {.Migrated = 1}, "Failed", "9"},
        {R"({"status": 2, "scenarioKey": "9"})", true, {.Migrated = 1}, "Failed", "9"},
        {R"({"status": "completed", "scenarioKey": "9"})", true, {.Migrated = 1}, "Completed", "9"},
        {R"({"status": "completed", "scenarioKey": "9"})", false, {.Skipped = 1}, "", ""},
        {"{", true, {.Failed = 1}, "", ""},
        {nullptr, true, {.Migrated = 1}, "Completed", "5"},
    };
    for (const auto& folder : cases) {
        SCOPED_TRACE(folder.StatusData ? folder.StatusData : "copied onto the device");
        Wipe();
        if (folder.StatusData)
            Write({{"data/Scenarios/Scenario5T/scenarioStatusData.json", folder.StatusData}});
        if (folder.HasDescription)
            Write({{"data/Scenarios/Scenario5T/scenarioData.json", "{}"}});

        EXPECT_EQ(Migration001_V4ToV5::MigrateScenarioManifests(Folder / "data"), folder.Counts);
        const auto manifest =
            JsonValue::TryParse(Read("data/Scenarios/Scenario5T")["scenarioManifest.json"]).value_or(nullptr);
        EXPECT_EQ(manifest["status"].ToText(), folder.Status);
        EXPECT_EQ(manifest["draftId"].ToText(), folder.DraftId);
        EXPECT_EQ(MigrationRunner::HasStaleV4Data(Folder / "data"), folder.Counts.Migrated == 0);
    }
}

TEST_F(V4Conversion, RecoversACodeFromThePreferencesOnceAndOnlyWhenThereIsNoOther)
{
    Prefs->SetInt(MigrationRunner::VersionKey, 1);
    Prefs->SetString("VerificationCode", " ");
    Prefs->SetString("verificationCode", " first ");
    Start();
    EXPECT_FALSE(Prefs->HasKey("VerificationCode") || Prefs->HasKey("verificationCode"));

    Prefs->SetString("VerificationCode", "second");
    Start();
    EXPECT_EQ(Read("data"), (Tree{{"DeviceRegistration/verificationCode.json", "first"}}));
    EXPECT_TRUE(Sealer::IsSealed(Files::ReadAll(Folder / "data/DeviceRegistration/verificationCode.json")));
}

} // namespace
} // namespace ViviruZI::Application
