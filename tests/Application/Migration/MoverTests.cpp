#include "Application/Migration/FileMove.h"
#include "Application/Migration/Movers/InternalStorage.h"
#include "Application/Migration/Movers/LegacyVRDataMover.h"
#include "Application/Migration/VrLegacyMigrationService.h"
#include "Core/Support/FileFaults.h"
#include "MigrationFixture.h"

namespace ViviruZI::Application {
namespace {

using namespace Testing;
namespace Store = VrLegacyMigrationService;

constexpr Log::Category TestLines{"Test"};

struct Movers : MigrationFixture {
    const ScenarioKey key{"7", true};

    void WriteInternalScenario() const
    {
        Write({{"internal/Scenarios/Scenario7T/scenarioStatusData.json", R"({"status":1,"scenarioKey":"7T"})"},
               {"internal/Scenarios/Scenario7T/scenarioData.json", "{}"},
               {"internal/Scenarios/Scenario7T/videos/a.mp4", std::string(100, 'v')},
               {"internal/Scenarios/Scenario/stray", "1"}});
        Store::Initialize();
    }

    ScenarioMoveResult Migrate(std::function<void(float)> progress = {}, CancellationToken token = {})
    {
        return Runtime.Loop().Await(Store::MigrateScenarioAsync(key, std::move(progress), token));
    }
};

TEST_F(Movers, AScenarioIsPendingUntilThereIsRoomToMoveIt)
{
    WriteInternalScenario();
    int announced = 0;
    const auto listening = Store::ScenarioMigrated().Subscribe([&](const ScenarioKey&) { ++announced; });
    EXPECT_THAT(Store::PendingKeyValues(), testing::ElementsAre("7T"));
    EXPECT_FALSE(Store::NeedsMigration({"7", false}));
    EXPECT_EQ(Store::GetPendingScenarioSize("7T"), 133);
    EXPECT_EQ(Store::PendingSizeBytes(), 134);

    Storage->FreeBytes = FileMoveList::BufferBytes + 99;
    const auto refused = Migrate();
    EXPECT_TRUE(refused.NotEnoughSpace && Store::NeedsMigration(key) && Read("data").empty());

    Storage->FreeBytes = refused.RequiredBytes;
    std::vector<float> progress;
    EXPECT_TRUE(Migrate([&](float done) { progress.push_back(done); }).Success);
    EXPECT_THAT(progress, testing::ElementsAre(1 / 3.f, 2 / 3.f, 1));
    EXPECT_EQ(announced, 1);
    EXPECT_EQ(Store::PendingSizeBytes(), 0);
    EXPECT_FALSE(Exists("internal/Scenarios/Scenario7T"));
    EXPECT_THAT(Read("data")["Scenarios/Scenario7T/scenarioManifest.json"], testing::HasSubstr("2023-04-05"));
}

TEST_F(Movers, WhicheverFileOperationFailsASecondMoveCompletesTheScenario)
{
    for (int operation = 1, hasStruck = true; hasStruck; ++operation) {
        SCOPED_TRACE(operation);
        Wipe();
        WriteInternalScenario();
        FileFaults faults(operation, FileFaults::Mode::FromThenOn);
        const bool succeeded = Migrate().Success;
        faults.Stop();
        hasStruck = faults.HasStruck();
        ASSERT_EQ(Store::NeedsMigration(key), !succeeded);

        ASSERT_TRUE(Migrate().Success);
        auto moved = Read("data/Scenarios/Scenario7T");
        ASSERT_EQ(moved["videos/a.mp4"], std::string(100, 'v'));
        ASSERT_EQ(moved["scenarioData.json"], "{}");
        ASSERT_THAT(moved["scenarioManifest.json"], testing::HasSubstr("Completed"));
        ASSERT_TRUE(Read("internal/Scenarios/Scenario7T").empty());
    }
}

TEST_F(Movers, ACancelledMoveDoesNotLookLikeADownload)
{
    WriteInternalScenario();
    CancellationTokenSource cancellation;
    EXPECT_THROW(Migrate([&](float) { cancellation.Cancel(); }, cancellation.Token()), OperationCanceled);

    EXPECT_TRUE(Store::NeedsMigration(key));
    EXPECT_THAT(Read("data"), testing::ElementsAre(testing::Key("Scenarios/Scenario7T/videos/a.mp4")));
}

TEST_F(Movers, DeletesStayWithinWhatWasAskedFor)
{
    WriteInternalScenario();
    Write({{"internal/Context/token.json", "{}"}});
    Store::DeleteScenario("");
    Store::DeleteScenario("7T/../../Context");
    EXPECT_EQ(Read("internal").size(), 5);

    Store::DeleteScenario("7T");
    EXPECT_EQ(Read("internal").size(), 2);
    EXPECT_EQ(Store::PendingCount(), 0);
    Store::WipeInternalStore();
    EXPECT_EQ(Read("internal"), (Tree{{"Context/token.json", "{}"}}));
}

TEST_F(Movers, TheLightMoveLeavesScenariosAndNeverOverwrites)
{
    EXPECT_FALSE(LegacyVRDataMover::IsLightMigrationApplicable());
    Write({{"internal/Context/token.json", "tokens"},
           {"internal/highscores.json", "old"},
           {"internal/Scenarios/Scenario1/a", "a"},
           {"data/highscores.json", "new"}});
    Runtime.Loop().Await(LegacyVRDataMover::MoveLightDataAsync());

    EXPECT_EQ(Read("data"), (Tree{{"Context/token.json", "tokens"}, {"highscores.json", "new"}}));
    EXPECT_EQ(Read("internal"), (Tree{{"Scenarios/Scenario1/a", "a"}}));
    EXPECT_TRUE(LegacyVRDataMover::IsLightMigrationApplicable());
    LegacyVRDataMover::SaveLightMarker();
    EXPECT_FALSE(LegacyVRDataMover::IsLightMigrationApplicable());
}

TEST_F(Movers, NothingIsMovedOrWipedWhenTheInternalFolderIsOrHoldsTheDataRoot)
{
    Write({{"data/highscores.json", "live"}, {"data/Scenarios/Scenario7T/a", "live"}});
    const auto before = Read("data");
    std::filesystem::create_directory_symlink(Folder / "data", Folder / "link");

    for (const Path& internal : {Folder / "data", Folder / "link", Folder.Path()}) {
        UseInternalFolder(internal);
        Runtime.Loop().Await(LegacyVRDataMover::MoveLightDataAsync());
        EXPECT_FALSE(Migrate().Success);
        Store::WipeInternalStore();
        InternalStorage::DeleteAllInternalData(TestLines);
        EXPECT_EQ(Read("data"), before) << internal;
    }
    EXPECT_FALSE(CopyAndDeleteSource({Folder / "link/highscores.json", Folder / "data/highscores.json"}, TestLines));
}

} // namespace
} // namespace ViviruZI::Application
