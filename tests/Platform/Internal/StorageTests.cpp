/*
 * Exercises the on-disk store for scenarios, the sealed queue of pending attempts and the cache,
 * mostly by planting files in a temporary data folder and reading them back through Storage. The
 * queue has a current place and a legacy one, and whether plain text is accepted there depends on
 * whether this device has sealed a queue before. Restart keeps that knowledge and
 * RestartAsNeverSealed drops it, so the choice between them decides what a planted file leads to.
 * A refused queue is not deleted but stays in the queue's folder under another name.
 */
#include "Core/Crypto/FileKeyStore.h"
#include "Core/Files/Files.h"
#include "Core/Support/FileFaults.h"
#include "Core/Support/SealedOffset.h"
#include "Platform/Support/PlatformFixture.h"

#include <gmock/gmock.h>

#include <map>

namespace ViviruZI::Testing {
namespace {

using namespace Platform;
using testing::ElementsAre;

class StorageTest : public PlatformFixture {
protected:
    // Loads the queue as the application would, which can itself move files, so the order of this
    // call and a look at the folder matters. The Recovered flag is dropped; a test that needs it
    // calls the load directly.
    std::optional<std::string> QueueText()
    {
        const auto stored = Await(Storage->LoadPendingAttemptsJsonAsync());
        return stored ? std::optional(stored->Json) : std::nullopt;
    }

    std::vector<std::filesystem::path> QueueFiles() const { return Files::ListFiles(DataRoot / "PendingEvents"); }

    /// What was kept aside in the queue's folder, unsealed.
    std::vector<std::string> SetAside() const
    {
        std::vector<std::string> kept;
        for (const auto& file : QueueFiles()) {
            // Everything but the queue file counts as set aside. value() throws for a file that
            // this device's key cannot open, so text that arrived plain must have been sealed when
            // it was moved.
            if (file != QueueFile)
                kept.push_back(Sealer->Unseal(Files::ReadAll(file)).value());
        }
        return kept;
    }

    const std::filesystem::path QueueFile = DataRoot / "PendingEvents/pending_attempts.json";
    const std::filesystem::path LegacyFile = DataRoot / "Cache/pending_attempts.json";
};

TEST_F(StorageTest, FindsScenariosByTheirFolders)
{
    const ScenarioKey testing("42", true);
    const ScenarioManifest manifest{"9", "42", true, DownloadStatus::Completed, MediaSize::VeryHigh, DateTime::UtcNow(),
                                    3};
    Await(Storage->SaveScenarioJsonAsync(testing, "{}"));
    Await(Storage->SaveManifestAsync(testing, manifest));
    // Written past the storage, with a manifest that does not parse: the full listing leaves this
    // scenario out, while the fast one still names it.
    Temp.Write("data/Scenarios/Scenario7/Media/scenarioData.json", "12345");
    Temp.Write("data/Scenarios/Scenario7/scenarioManifest.json", "{");

    EXPECT_THAT(Storage->GetDownloadedScenarioKeys(), ElementsAre(testing));
    EXPECT_THAT(Storage->GetDownloadedScenarioKeysFast(), ElementsAre(testing, ScenarioKey("7", false)));
    EXPECT_EQ(Await(Storage->LoadManifestAsync(testing)), manifest);
    EXPECT_EQ(Await(Storage->LoadManifestAsync({"7", false})), std::nullopt);
    // 5 bytes of scenario data and 1 byte of manifest.
    EXPECT_EQ(Storage->GetScenarioDiskSize({"7", false}), 6);
}

TEST_F(StorageTest, AKeyCannotLeadOutOfItsFolder)
{
    const auto outside = Temp.Write("data/highscores/scenarioData.json", "{}");
    // Scenario1 must exist, or the system could not resolve a path through it:
    // data/Scenarios/Scenario1/../../highscores is data/highscores, where the outside file lies.
    Temp.Write("data/Scenarios/Scenario1/scenarioData.json", "{}");
    const ScenarioKey key("1/../../highscores", false);

    EXPECT_FALSE(Storage->ScenarioExists(key));
    EXPECT_THROW(Await(Storage->SaveScenarioJsonAsync(key, "[]")), std::invalid_argument);
    // Unlike saving, deleting with such a key does not throw; it has to leave the outside file as
    // it was.
    Await(Storage->DeleteScenarioAsync(key));
    EXPECT_EQ(Files::ReadAll(outside), "{}");
    EXPECT_THROW(Storage->GetImagePath("../tokens"), std::invalid_argument);
}

TEST_F(StorageTest, ClearingTheCacheLosesNoLegacyCodeOrQueueWhateverFails)
{
    // Lets one file operation of ClearCache fail, a later one in each round, with the data folder
    // rebuilt every time. The first round that gets through without meeting its fault must find
    // the cache emptied, and ends the loop.
    for (int operation = 1;; ++operation) {
        Files::RemoveAll(DataRoot);
        RestartAsNeverSealed();
        // The legacy code has quotes and blanks around it and must come back bare, as old-code.
        Temp.Write("data/Cache/verificationCode.json", " \" old-code \"\n");
        Temp.Write("data/Cache/pending_attempts.json", "[1]");
        Temp.Write("data/Cache/Images/a.jpg", "picture");

        FileFaults faults(operation);
        try {
            Storage->ClearCache();
        } catch (const FileError&) {
        }
        // Stopped before the checks, so that reading the code and the queue back cannot be struck
        // as well.
        faults.Stop();
        const bool isEmpty = std::filesystem::is_empty(DataRoot / "Cache");
        EXPECT_EQ(Await(Storage->LoadVerificationCodeAsync()), "old-code") << operation;
        EXPECT_EQ(QueueText(), "[1]") << operation;
        if (!faults.HasStruck()) {
            EXPECT_TRUE(isEmpty);
            break;
        }
    }
}

TEST_F(StorageTest, ALegacyQueueBesideACurrentOneGetsItsTurn)
{
    // Both as versions that did not seal left them. The legacy one is sealed as soon as the queue is.
    Temp.Write("data/PendingEvents/pending_attempts.json", "[2]");
    Temp.Write("data/Cache/pending_attempts.json", "[1]");
    // The legacy queue has to outlive the clearing, since the current place is taken; it is read
    // only once the queue there has been deleted.
    Storage->ClearCache();

    EXPECT_EQ(QueueText(), "[2]");
    Await(Storage->DeletePendingAttemptsJsonAsync());
    EXPECT_TRUE(Sealer::IsSealed(Files::ReadAll(LegacyFile)));
    EXPECT_EQ(QueueText(), "[1]");
}

TEST_F(StorageTest, AQueueThatCannotBeUnsealedIsSetAsideUnread)
{
    // Another key, so that the planted text is sealed and still cannot be opened here.
    const Core::Sealer otherSealer(std::make_shared<FileKeyStore>(Temp / "other.key"));
    Temp.Write("data/PendingEvents/pending_attempts.json", otherSealer.Seal("[1]"));

    EXPECT_EQ(Await(Storage->LoadPendingAttemptsJsonAsync()), std::nullopt);
    Await(Storage->SavePendingAttemptsJsonAsync("[2]"));

    const auto files = QueueFiles();
    ASSERT_EQ(files.size(), 2u);
    // The queue file is expected first in the listing and the one set aside second. That the other
    // key still opens it shows that its content was kept.
    EXPECT_EQ(otherSealer.Unseal(Files::ReadAll(files[1])), "[1]");
}

TEST_F(StorageTest, AnAttemptChangedInTheQueueIsNeverReadAndTheOthersAre)
{
    const auto file = DataRoot / "PendingEvents/pending_attempts.json";
    // The second id holds a comma and brackets inside a string, which must not be taken for the
    // boundaries between attempts.
    const std::string queue = "[\n  {\"id\": \"a\"},\n  {\"id\": \"b, [c]\"},\n  {\"id\": \"c\"}\n]";
    // Each attempt is sealed on its own, the brackets with the first and the last.
    const std::vector<std::string> pieces{"[\n  {\"id\": \"a\"},", "\n  {\"id\": \"b, [c]\"},",
                                          "\n  {\"id\": \"c\"}\n]"};
    // What remains when the first, second or third attempt is lost. Brackets and commas are put
    // right, so that each text is still a valid array.
    const std::vector<std::string> readable{
        "[\n  {\"id\": \"b, [c]\"},\n  {\"id\": \"c\"}\n]",
        "[\n  {\"id\": \"a\"},\n  {\"id\": \"c\"}\n]",
        "[\n  {\"id\": \"a\"},\n  {\"id\": \"b, [c]\"}\n]",
    };
    for (size_t changed = 0; changed < pieces.size(); ++changed) {
        SCOPED_TRACE(changed);
        // Removes what the previous round set aside, which would upset the count of two files
        // below.
        Files::RemoveAll(DataRoot / "PendingEvents");
        Await(Storage->SavePendingAttemptsJsonAsync(queue));
        EXPECT_EQ(QueueText(), queue);

        std::string sealed = Files::ReadAll(file);
        // Finds where the piece starts in the plain text, then flips one bit at the matching place
        // in the sealed text. The first two pieces are 16 and 20 characters long, so for changed =
        // 2 the start is 36 and the plain offset 41.
        size_t pieceStart = 0;
        for (size_t before = 0; before < changed; ++before)
            pieceStart += pieces[before].size();
        sealed[SealedOffset(sealed, pieceStart + 5)] ^= 1;
        Files::Replace(file, sealed);

        const auto stored = Await(Storage->LoadPendingAttemptsJsonAsync());
        ASSERT_TRUE(stored);
        EXPECT_TRUE(stored->Recovered);
        EXPECT_EQ(stored->Json, readable[changed]);
        const auto files = QueueFiles();
        ASSERT_EQ(files.size(), 2u);
        // The damaged file is kept byte for byte, with the attempts that could still be read in
        // it.
        EXPECT_EQ(Files::ReadAll(files[1]), sealed);
    }

    // A queue sealed whole, as earlier versions did, still reads.
    Files::RemoveAll(DataRoot / "PendingEvents");
    Temp.Write("data/PendingEvents/pending_attempts.json", Sealer->Seal(queue));
    EXPECT_EQ(QueueText(), queue);
}

TEST_F(StorageTest, APlainQueueIsReadOnlyWhereNoQueueHasBeenSealed)
{
    // As a version that did not seal left it.
    Temp.Write("data/PendingEvents/pending_attempts.json", "[1]");
    EXPECT_EQ(QueueText(), "[1]");
    Await(Storage->SavePendingAttemptsJsonAsync("[2]"));
    EXPECT_EQ(QueueText(), "[2]");

    // Whatever becomes of the queue's own files, plain text is kept aside unread, in its place or the legacy one.
    struct Tampering {
        const char* Name;
        std::filesystem::path File;
        bool EmptiesQueueFolder;
    };
    const Tampering tamperings[] = {
        {"in place", QueueFile, false},
        {"in place of an emptied folder", QueueFile, true},
        {"legacy", LegacyFile, false},
        {"legacy beside an emptied folder", LegacyFile, true},
    };
    for (const auto& [name, file, emptiesQueueFolder] : tamperings) {
        SCOPED_TRACE(name);
        if (emptiesQueueFolder)
            Files::RemoveAll(DataRoot / "PendingEvents");
        Restart();
        // The row's name is part of the text, for example ["legacy"], so that a file set aside for
        // one row cannot satisfy the check of another.
        const std::string plain = fmt::format(R"(["{}"])", name);
        Files::Replace(file, plain);

        const auto read = QueueText();
        EXPECT_NE(read, plain);
        EXPECT_FALSE(Files::Exists(file));
        EXPECT_THAT(SetAside(), testing::Contains(plain));
    }
    EXPECT_TRUE(Logs.Contains("pending_attempts.json is not sealed, though this device seals its queue"));

    // The mark that earlier releases kept beside the queue is taken over by the key store.
    Files::RemoveAll(DataRoot / "PendingEvents");
    RestartAsNeverSealed();
    Temp.Write("data/PendingEvents/queue_sealed", "");
    Temp.Write("data/PendingEvents/pending_attempts.json", "[3]");
    // The mark alone is enough for the plain text to be refused. The one file left is that text,
    // set aside; the mark itself is gone.
    EXPECT_EQ(QueueText(), std::nullopt);
    EXPECT_THAT(QueueFiles(), testing::SizeIs(1));
    Restart();
    // The folder no longer holds a mark, so this refusal rests on what the key store took over.
    Temp.Write("data/Cache/pending_attempts.json", "[4]");
    EXPECT_EQ(QueueText(), std::nullopt);
}

// A device of an earlier release that delivered every run has nothing in its queue, and only the mark beside it says
// that it sealed one. From its first start on, that is kept with the key: a plain queue in place of the mark is
// refused.
TEST_F(StorageTest, AnUpgradedDeviceWithNothingQueuedKeepsItsMark)
{
    const auto mark = DataRoot / "PendingEvents/queue_sealed";
    Files::Replace(mark, "");
    RestartAsNeverSealed();
    EXPECT_FALSE(Files::Exists(mark));
    EXPECT_EQ(Files::ReadAll(Temp / "sealing.key.sealed"), "pending attempts\n");

    Restart();
    Files::Replace(QueueFile, "[5]");
    EXPECT_EQ(QueueText(), std::nullopt);
    EXPECT_THAT(SetAside(), testing::Contains("[5]"));
}

TEST_F(StorageTest, ACacheReadWaitsForTheWriteBeforeIt)
{
    // Forget lets the write run on without being awaited, so the read is asked for while the write
    // may still be under way.
    Storage->SaveCachedDataAsync("user", "new").Forget();
    EXPECT_EQ(Await(Storage->LoadCachedDataAsync("user")), "new");
}

} // namespace
} // namespace ViviruZI::Testing
