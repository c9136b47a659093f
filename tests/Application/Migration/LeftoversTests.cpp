#include "Application/Migration/Startup/InternalStorageLeftovers.h"
#include "Core/Support/FileFaults.h"
#include "MigrationFixture.h"

namespace ViviruZI::Application {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::Field;

struct Leftovers : MigrationFixture {
    void WriteBothSides() const
    {
        Write({{"data/Cache/tokens.json", "external"},
               {"data/scenario-languages.json", "external"},
               {"data/PendingEvents/pending_attempts.json", R"([{"id": "a", "events": [{"uuid": "1"}]}])"},
               {"internal/Cache/tokens.json", "internal"},
               {"internal/DeviceRegistration/verificationCode.json", "internal"},
               {"internal/PendingEvents/pending_attempts.json",
                R"([{"id": "a", "events": [{"uuid": "1"}]}, {"id": "b", "events": [{"uuid": "2"}]}])"},
               {"internal/Scenarios/Scenario1/scenarioManifest.json", "{}"},
               {"internal/Scenarios/Scenario2/scenarioStatusData.json", "{}"}});
    }

    void Recover() { Runtime.Loop().Await(InternalStorageLeftovers::RecoverAsync(Adapters)); }
    static auto BothAttempts() { return ElementsAre(Field(&PendingAttempt::Id, "a"), Field(&PendingAttempt::Id, "b")); }
};

TEST_F(Leftovers, EqualTimesKeepTheExternalStateButBothQueues)
{
    WriteBothSides();
    Recover();

    EXPECT_EQ(Read("data")["Cache/tokens.json"], "external");
    EXPECT_FALSE(Exists("data/DeviceRegistration/verificationCode.json"));
    EXPECT_THAT(Queue(), BothAttempts());
    EXPECT_EQ(Read("internal"), (Tree{{"Scenarios/Scenario2/scenarioStatusData.json", "{}"}}));
}

TEST_F(Leftovers, NewerInternalStateWinsWhicheverFileOperationFailsFirst)
{
    for (int operation = 1, hasStruck = true; hasStruck; ++operation) {
        SCOPED_TRACE(operation);
        Wipe();
        WriteBothSides();
        Files::SetModificationTime(Folder / "internal/DeviceRegistration/verificationCode.json", DateTime::UtcNow());
        FileFaults faults(operation, FileFaults::Mode::FromThenOn);
        Recover();
        faults.Stop();
        hasStruck = faults.HasStruck();
        Recover();

        auto data = Read("data");
        ASSERT_EQ(data["Cache/tokens.json"], "internal");
        ASSERT_EQ(data["DeviceRegistration/verificationCode.json"], "internal");
        ASSERT_EQ(data["scenario-languages.json"], "external");
        ASSERT_THAT(Queue(), BothAttempts());
    }
}

TEST_F(Leftovers, AnOlderVersionsFolderAndTheDataRootItselfAreLeftAlone)
{
    Write({{"internal/highscores.json", "{}"}, {"internal/Scenarios/Scenario1/scenarioData.json", "{}"}});
    Recover();
    EXPECT_EQ(Read("internal").size(), 2);

    Write({{"data/Cache/tokens.json", "live"}});
    UseInternalFolder(Folder / "data/");
    Recover();
    EXPECT_TRUE(Exists("data/Cache/tokens.json"));
}

} // namespace
} // namespace ViviruZI::Application
