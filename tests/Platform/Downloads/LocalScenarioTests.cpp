/*
 * Checks what the download service makes of scenarios that already lie in storage, without
 * fetching anything. Store writes a document, a manifest and media files straight through Storage,
 * and the tests then call the repair, the join with the catalogue, loading and deletion. Every
 * stored document has the id "stored", so an update shows by a differing id in the catalogue,
 * while the draft id forms the key.
 */
#include "Core/Files/Files.h"
#include "Core/Json/Json.h"
#include "Platform/Support/ContentFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Platform {
namespace {

using enum DownloadStatus;
using testing::ElementsAre;

class LocalScenarioTest : public Testing::ContentFixture {
protected:
    /// A stored scenario whose only files are the pages of its document.
    ScenarioKey Store(const std::string& draftId, std::optional<DownloadStatus> status,
                      const std::vector<std::string>& media, int pages = 1)
    {
        const ScenarioKey key(draftId, false);
        ScenarioData scenario{.Id = "stored", .Pdf = PdfData()};
        for (int page = 1; page <= pages; ++page)
            scenario.Pdf->Images.push_back({.PageNumber = page, .Url = "page"});

        Await(Storage->SaveScenarioJsonAsync(key, Json::Write(scenario)));
        if (status)
            Await(Storage->SaveManifestAsync(key, {.ScenarioId = scenario.Id, .Status = *status}));
        for (const auto& name : media)
            Files::Replace(Storage->GetScenarioMediaPath(key) / name, "media");
        return key;
    }

    const std::string Page = "pdf-image-1.jpg";
};

TEST_F(LocalScenarioTest, TheRepairKeepsOnlyWhatCanBePlayed)
{
    const auto whole = Store("kept-whole", Completed, {Page, "stray.temp"});
    // Without a manifest there is no check against the document: any finished file is enough to
    // keep it, even one the document does not name.
    Store("kept-sideloaded", std::nullopt, {"anything"});
    Store("kept-cancelled", Cancelled, {Page});
    // A document that cannot be parsed gives no list of expected files, so the scenario is kept
    // although it has no media at all.
    Files::Replace(Storage->GetScenarioPath(Store("kept-unreadable", Completed, {})), "{");
    // Pages 2 to 13 are missing, 12 of 13. The log names ten of them, up to page 11, and sums up
    // the rest as 2 more.
    Store("incomplete", Completed, {Page}, 13);
    Store("downloading", Downloading, {Page});
    Store("queued", Queued, {Page});
    Store("failed", Failed, {Page});
    Store("only-partial-files", std::nullopt, {Page + ".temp"});
    Store("no-files", Pending, {});

    Await(Downloads->ReconcileInterruptedDownloadsAsync());
    Await(Downloads->CleanupTempFilesAsync());

    // An ordered set, so the expected names stand in alphabetical order whatever order the service
    // returns.
    std::set<std::string> kept;
    for (const auto& key : Await(Downloads->DetectSideloadedAsync()))
        kept.insert(key.Value);
    EXPECT_THAT(kept, ElementsAre("kept-cancelled", "kept-sideloaded", "kept-unreadable", "kept-whole"));
    EXPECT_THAT(Storage->GetMediaFiles(whole), ElementsAre(Page));
    // The other removals are no errors. In the pattern, dots stand for the brackets of the
    // message.
    EXPECT_THAT(
        Logs.Errors(),
        ElementsAre(testing::ContainsRegex(
            "incomplete — missing 12/13 expected files .mediaSize=Normal.: pdf-image-2.jpg, .*-11.jpg, ..2 more.$")));
    EXPECT_TRUE(Changes.empty());
}

TEST_F(LocalScenarioTest, JoinsTheCatalogueWithWhatIsStored)
{
    Store("current", Completed, {});
    Store("outdated", Completed, {});
    Store("cut-off", Downloading, {});
    // The entries differ in one respect each: same id, newer id, newer id with an unfinished
    // download, the testing variant of a stored draft, and a draft id that would lead out of the
    // folder. The last two find nothing stored and come back bare.
    const std::vector<ScenarioSummary> catalogue{{.Id = "stored", .DraftId = "current"},
                                                 {.Id = "newer", .DraftId = "outdated"},
                                                 {.Id = "newer", .DraftId = "cut-off"},
                                                 {.Id = "stored", .DraftId = "current", .Testing = true},
                                                 {.Id = "hostile", .DraftId = "../x"}};

    EXPECT_THAT(Await(Downloads->GetScenariosWithStatusAsync(catalogue)),
                ElementsAre(ScenarioWithStatus{catalogue[0], true, false, "stored", {}, MediaSize::Normal},
                            ScenarioWithStatus{catalogue[1], true, true, "stored", {}, MediaSize::Normal},
                            ScenarioWithStatus{catalogue[2], false, false, "stored", 0.f, MediaSize::Normal},
                            ScenarioWithStatus{catalogue[3]}, ScenarioWithStatus{catalogue[4]}));
}

TEST_F(LocalScenarioTest, ReportsWhatCannotBeLoadedOrDeleted)
{
    const auto key = Store("7", Completed, {Page});
    // Valid JSON, but not a scenario, so parsing succeeds and loading must still report a failure.
    Files::Replace(Storage->GetScenarioPath(key), "null");
    EXPECT_THAT(Await(Downloads->LoadLocalScenarioAsync(key)).Error, testing::StartsWith("Failed to load scenario: "));
    {
        // Each removal fails with EBUSY while this object lives. The block ends it, so the
        // deletion below can succeed.
        const auto busy = Files::Intercept(
            [](auto operation, const auto&) { return operation == Files::Operation::Remove ? EBUSY : 0; });
        EXPECT_THAT(Await(Downloads->DeleteScenarioAsync(key)).Error,
                    testing::StartsWith("Failed to delete scenario: "));
    }

    EXPECT_TRUE(Await(Downloads->DeleteScenarioAsync(key)).IsSuccess);
    // A single event: the deletion that failed has announced nothing.
    EXPECT_THAT(Changes, ElementsAre(DownloadQueueEvent{key, Cancelled}));
    EXPECT_EQ(Await(Downloads->LoadLocalScenarioAsync(key)).Error, "Scenario not found: 7");
}

} // namespace
} // namespace ViviruZI::Platform
