/*
 * Exercises the download, unpacking, lookup and deletion of voice models against a temporary
 * folder and a fake downloader that serves archives from memory. The store puts a request to the
 * downloader, unpacks the archive and counts a model as present only once its conf folder is in
 * place. The tests pump a test loop to move this work along and then inspect the requests, the log
 * and the files left under the root. Others call the archive path rule and the address resolution
 * directly.
 */
#include "Core/Async/Cancellation.h"
#include "Core/Files/Files.h"
#include "Core/Support/FileFaults.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Core/Support/TestLoop.h"
#include "Voice/Models/ModelArchive.h"
#include "Voice/Models/VoiceFeatureInstaller.h"
#include "Voice/Models/VoiceModelStore.h"
#include "Voice/Support/SpeechFixtures.h"

#include <gmock/gmock.h>

namespace ViviruZI::Voice {
namespace {

using namespace Testing;
using testing::ElementsAre;
using testing::HasSubstr;
using Path = std::filesystem::path;

constexpr const char* BaseUrl = "http://models.test/voice/";
// Follows the store's own scheme of base address, model name and ".zip"; a different name would
// leave the fake archive unfound.
const std::string EnglishUrl = std::string(BaseUrl) + "english_small.zip";

class VoiceModelStoreTest : public testing::Test {
protected:
    // Only the English archive is served by default. A download of any other model fails, which
    // the test of overlapping callers relies on.
    VoiceModelStoreTest() { downloader->Archives[EnglishUrl] = MakeZip(ModelEntries("english_small")); }

    Path Root() const { return store->Root(); }

    /// Everything under the store's root, as paths relative to it.
    std::vector<std::string> Tree() const
    {
        std::vector<std::string> names;
        for (const auto& file : Files::ListFilesRecursively(Root()))
            names.push_back(file.lexically_relative(Root()).string());
        return names;
    }

    // The order matters: the store is built from the downloader and the folder, and being declared
    // last it lets go of them first.
    TestLoop loop;
    TempDirectory data;
    std::shared_ptr<ArchiveDownloader> downloader = std::make_shared<ArchiveDownloader>();
    std::shared_ptr<VoiceModelStore> store = std::make_shared<VoiceModelStore>(downloader, data.Path(), BaseUrl);
};

TEST_F(VoiceModelStoreTest, NamesAModelOnlyForTheSixLanguageCodes)
{
    // Case and surrounding spaces are ignored, but a region suffix is not stripped, so "en-US" has
    // no model.
    for (const auto* locale : {"en", " EN ", "En"})
        EXPECT_EQ(VoiceModelStore::ModelNameForLocale(locale), "english_small") << locale;
    EXPECT_EQ(VoiceModelStore::ModelNameForLocale("it"), "italian");
    EXPECT_EQ(VoiceModelStore::ModelNameForLocale("es"), "spanish");
    for (const auto* locale : {"en-US", "en-GB", "pt", ""})
        EXPECT_EQ(VoiceModelStore::ModelNameForLocale(locale), std::nullopt) << locale;

    // A language without a model is not an error: the task is complete at once and nothing is
    // requested.
    const auto task = store->EnsureModelAsync("pt", {});
    EXPECT_TRUE(task.IsCompleted());
    EXPECT_TRUE(downloader->Requests.empty());
    EXPECT_EQ(store->GetModelPath("pt"), std::nullopt);
}

TEST_F(VoiceModelStoreTest, FetchesAModelOnceAndFindsItOnDiskAfterwards)
{
    loop.Await(store->EnsureModelAsync("en", {}));
    EXPECT_THAT(downloader->Requests, ElementsAre(EnglishUrl));
    EXPECT_EQ(store->GetModelPath("EN"), Root() / "english_small");
    EXPECT_TRUE(store->IsModelPresent("en"));
    EXPECT_TRUE(store->AnyModelsPresent());
    // The archive and the staging folder are gone.
    EXPECT_THAT(Tree(), ElementsAre("english_small/am/final.mdl", "english_small/conf/model.conf",
                                    "english_small/graph/words.txt"));

    // Completed without running the loop, because the model is found on disk.
    const auto again = store->EnsureModelAsync("en", {});
    EXPECT_TRUE(again.IsCompleted());
    EXPECT_EQ(downloader->Requests.size(), 1u);
}

TEST_F(VoiceModelStoreTest, OverlappingCallersShareOneDownloadAndItsFailure)
{
    // The gate holds the download open, so that the second call arrives while the first is still
    // in flight.
    downloader->Gate.emplace();
    const auto first = store->EnsureModelAsync("nl", {});
    const auto second = store->EnsureModelAsync("nl", {});
    loop.RunUntilIdle();
    EXPECT_EQ(downloader->Requests.size(), 1u);
    downloader->Gate->TrySetResult();
    loop.RunUntil([&] { return first.IsCompleted() && second.IsCompleted(); });
    // Each caller gets the failure from its own task, although there was a single request.
    for (const auto& task : {first, second})
        EXPECT_THAT([&] { task.Get(); },
                    testing::ThrowsMessage<std::runtime_error>(
                        "[Voice] model download failed: http://models.test/voice/dutch_small.zip"));

    // A failure is not remembered: the next call tries again.
    downloader->Gate.reset();
    EXPECT_THROW(loop.Await(store->EnsureModelAsync("nl", {})), std::runtime_error);
    EXPECT_EQ(downloader->Requests.size(), 2u);
}

TEST_F(VoiceModelStoreTest, ACallerThatGivesUpLeavesTheDownloadRunning)
{
    downloader->Gate.emplace();
    CancellationTokenSource cancel;
    const auto waiting = store->EnsureModelAsync("en", cancel.Token());
    loop.RunUntilIdle();
    // Cancelling ends only this caller's wait. The shared download goes on, and the model arrives
    // with no one awaiting it, so the later call needs no second request.
    cancel.Cancel();
    loop.RunUntil([&] { return waiting.IsCompleted(); });
    EXPECT_TRUE(waiting.IsCanceled());

    downloader->Gate->TrySetResult();
    loop.RunUntil([&] { return store->IsModelPresent("en"); });
    loop.Await(store->EnsureModelAsync("en", {}));
    EXPECT_EQ(downloader->Requests.size(), 1u);
}

TEST_F(VoiceModelStoreTest, AFolderWithoutConfCountsAsAbsentAndIsReplaced)
{
    // The folder exists but has no conf inside, as after an interrupted installation.
    data.Write("VoiceModels/english_small/leftover.bin", "half a model");
    EXPECT_FALSE(store->IsModelPresent("en"));
    EXPECT_FALSE(store->AnyModelsPresent());
    loop.Await(store->EnsureModelAsync("en", {}));
    EXPECT_TRUE(store->IsModelPresent("en"));
    // The old folder is replaced as a whole; merging the archive into it would have kept this
    // file.
    EXPECT_FALSE(Files::Exists(Root() / "english_small/leftover.bin"));
}

TEST_F(VoiceModelStoreTest, AnArchiveOfAnotherModelInstallsNothing)
{
    // The entries sit under "italian/", outside the folder expected for this address, so none is
    // unpacked and the check for conf fails. The archive and staging folder must be gone as well.
    downloader->Archives[EnglishUrl] = MakeZip(ModelEntries("italian"));
    EXPECT_THAT([&] { loop.Await(store->EnsureModelAsync("en", {})); },
                testing::ThrowsMessage<std::runtime_error>(HasSubstr(
                    "[Voice] model extracted but invalid (no conf/): " + (Root() / "english_small").string())));
    EXPECT_FALSE(store->AnyModelsPresent());
    EXPECT_THAT(Tree(), testing::IsEmpty());
}

TEST_F(VoiceModelStoreTest, EntriesOutsideTheModelOrLinksAreNeverWritten)
{
    auto entries = ModelEntries("english_small");
    // Each added entry has its own reason to be skipped: climbing out of the root, with or without
    // the model's name in front, an absolute path, a name that merely begins like the model's,
    // another model's folder, and a link. Skipping them must not stop the valid entries from being
    // installed.
    entries.push_back({"../escaped.txt", "x"});
    entries.push_back({"english_small/../../escaped.txt", "x"});
    entries.push_back({"/tmp/absolute.txt", "x"});
    entries.push_back({"english_smallX/conf/neighbour.txt", "x"});
    entries.push_back({"italian/conf/other.txt", "x"});
    entries.push_back({"english_small/link", "/etc/passwd", true});
    downloader->Archives[EnglishUrl] = MakeZip(entries);
    LogCapture log;

    loop.Await(store->EnsureModelAsync("en", {}));
    EXPECT_TRUE(store->IsModelPresent("en"));
    EXPECT_THAT(Tree(), ElementsAre("english_small/am/final.mdl", "english_small/conf/model.conf",
                                    "english_small/graph/words.txt"));
    // Both climbing entries would resolve to this path, one level above the root.
    EXPECT_FALSE(Files::Exists(data.Path() / "escaped.txt"));
    EXPECT_FALSE(Files::Exists("/tmp/absolute.txt"));
    // One warning for each of the six skipped entries.
    EXPECT_EQ(log.Warnings().size(), 6u);
}

TEST(ModelArchiveTest, JudgesEntriesByTheirPathComponents)
{
    const Path root = "/data/VoiceModels";
    // An empty result means that the entry is refused. Dots are resolved before the comparison, so
    // "./am/../conf/x" stays inside and is accepted, while "../english_smallX" is refused because
    // whole path components are compared, not prefixes. The backslash form is refused too.
    const std::vector<std::pair<std::string, std::string>> cases{
        {"english_small/", "/data/VoiceModels/english_small/"},
        {"english_small/conf/model.conf", "/data/VoiceModels/english_small/conf/model.conf"},
        {"english_small/./am/../conf/x", "/data/VoiceModels/english_small/conf/x"},
        {"english_small", "/data/VoiceModels/english_small"},
        {"english_smallX/conf", ""},
        {"english_small/../english_smallX/conf", ""},
        {"english_small/../../etc", ""},
        {"../english_small/conf", ""},
        {"/english_small/conf", ""},
        {"english_small\\..\\..\\x", ""},
        {"", ""},
    };
    for (const auto& [entry, expected] : cases)
        EXPECT_EQ(ModelArchive::Destination(entry, root, "english_small").string(), expected) << entry;
}

TEST_F(VoiceModelStoreTest, ATruncatedArchiveFailsAndLeavesNoModel)
{
    const auto whole = MakeZip(ModelEntries("english_small"));
    // The cuts range from an empty file to one that lacks only its last ten bytes, so the failure
    // must not depend on where the data stops.
    for (const size_t length : {size_t{0}, size_t{30}, whole.size() / 2, whole.size() - 10}) {
        downloader->Archives[EnglishUrl] = whole.substr(0, length);
        LogCapture log;
        EXPECT_ANY_THROW(loop.Await(store->EnsureModelAsync("en", {}))) << length;
        EXPECT_FALSE(store->AnyModelsPresent()) << length;
        EXPECT_THAT(Tree(), testing::IsEmpty()) << length;
        EXPECT_THAT(log.Text(), HasSubstr("[Voice] the model 'english_small' could not be unpacked, and its archive is "
                                          "deleted: [Voice] model archive unreadable"))
            << length;
    }
    // The same store then installs the whole archive, so the failed attempts left nothing that
    // blocks a later one.
    downloader->Archives[EnglishUrl] = whole;
    loop.Await(store->EnsureModelAsync("en", {}));
    EXPECT_TRUE(store->IsModelPresent("en"));
}

/// A kill at any file operation, and a full disk at any, leave the model whole or absent, and the next start mends it.
TEST_F(VoiceModelStoreTest, SurvivesAKillOrAFullDiskAtEveryStep)
{
    const auto expected = ModelEntries("english_small");
    // The first mode fails the chosen operation and all after it, like a process that was killed;
    // the second fails just that one, like a disk that was full for a moment.
    for (const auto mode : {FileFaults::Mode::FromThenOn, FileFaults::Mode::Once}) {
        for (int failing = 1;; ++failing) {
            SCOPED_TRACE(testing::Message()
                         << "operation " << failing << (mode == FileFaults::Mode::Once ? " full" : " kill"));
            // A new folder and store for each round keep the remains of one failure from hiding
            // the next.
            const TempDirectory folder;
            const auto fresh = std::make_shared<VoiceModelStore>(downloader, folder.Path(), BaseUrl);
            FileFaults faults(failing, mode, ENOSPC);
            const auto task = fresh->EnsureModelAsync("en", {});
            // Waits for completion without asking for the result, since either outcome is allowed
            // here and Get would throw the failure.
            loop.RunUntil([&] { return task.IsCompleted(); });
            // Has to come before the checks and the restart, whose own file operations would
            // otherwise fail as well.
            faults.Stop();
            // An absent model is acceptable, but one that is reported present must have every file
            // with its full content. Folder entries end in a slash and have nothing to compare.
            if (fresh->IsModelPresent("en")) {
                for (const auto& entry : expected)
                    if (!entry.Name.ends_with('/'))
                        EXPECT_EQ(Files::ReadAll(fresh->Root() / entry.Name), entry.Content) << entry.Name;
            }
            // A second store on the same folder plays the next start; it must succeed whatever the
            // first one left behind.
            const auto restarted = std::make_shared<VoiceModelStore>(downloader, folder.Path(), BaseUrl);
            loop.Await(restarted->EnsureModelAsync("en", {}));
            EXPECT_TRUE(restarted->IsModelPresent("en"));
            // A kill between the swap and the clean-up may leave the staging folder, but empty.
            EXPECT_TRUE(Files::ListFilesRecursively(restarted->Root() / ".english_small.partial").empty());
            // The number of file operations need not be known. If an installation took 40, round
            // 41 would strike nothing and end the loop, having also checked a run without faults.
            if (!faults.HasStruck())
                break;
        }
    }
}

TEST_F(VoiceModelStoreTest, DeletingAllModelsTakesArchivesAndFoldersAlike)
{
    {
        // Deleting when nothing was ever installed must stay silent; the inner scope ends the
        // capture before the noisier steps.
        LogCapture log;
        store->DeleteAllModels();
        EXPECT_EQ(log.Text(), "");
    }
    EXPECT_FALSE(store->AnyModelsPresent());
    // An archive that was not unpacked does not count as a model.
    data.Write("VoiceModels/dutch_small.zip", "archive");
    EXPECT_FALSE(store->AnyModelsPresent());
    loop.Await(store->EnsureModelAsync("en", {}));
    EXPECT_TRUE(store->AnyModelsPresent());

    // A language without a model is accepted and must not throw.
    store->DeleteModel("pt");
    store->DeleteAllModels();
    EXPECT_FALSE(store->AnyModelsPresent());
    // The root itself goes too, not just its contents.
    EXPECT_FALSE(Files::DirectoryExists(Root()));
}

TEST(VoiceFeatureInstallerTest, ResolvesTheSettingAgainstThePlatformsAddress)
{
    using VoiceFeatureInstaller::ResolveBaseUrl;
    // An empty setting falls back to a default path on the platform's host, replacing the path
    // that its address had. A setting that is only a path is joined the same way and gains a
    // closing slash, while a full address is used as it is. If the platform's address cannot be
    // parsed, a path has no host to join and the result is empty.
    EXPECT_EQ(ResolveBaseUrl("", "http://127.0.0.1:4780/graphql"), "http://127.0.0.1:4780/voice-models/");
    EXPECT_EQ(ResolveBaseUrl("/models", "https://platform.test/graphql"), "https://platform.test/models/");
    EXPECT_EQ(ResolveBaseUrl("https://cdn.test/voice/", "http://127.0.0.1:4780/graphql"), "https://cdn.test/voice/");
    EXPECT_EQ(ResolveBaseUrl("/voice-models/", "not an address"), "");
}

} // namespace
} // namespace ViviruZI::Voice
