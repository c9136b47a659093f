/*
 * Checks that catalogue images are downloaded once, stored under their hash and shared by callers
 * who ask at the same time. A failed download leaves no file and can be tried again, and at most
 * six run at once.
 */
#include "Core/Files/Files.h"
#include "Platform/Support/ContentFixture.h"

#include <gmock/gmock.h>

namespace ViviruZI::Platform {
namespace {

class CatalogueImageCacheTest : public Testing::ContentFixture {
protected:
    CatalogueImageCacheTest() { Published.Write("hall/cover.jpg", "picture"); }

    auto Fetch(const std::string& hash, CancellationToken token = {})
    {
        return Downloads->DownloadCachedImageAsync("/media/hall/cover.jpg", hash, token);
    }
};

TEST_F(CatalogueImageCacheTest, FetchesARelativeAddressOnceFromTheApisHostAndPort)
{
    const auto first = Fetch("cafe");
    // Asked for before the first request has been awaited, so it has to join that one. The third
    // request below is served from the file.
    const auto joined = Fetch("cafe");

    const auto path = DataRoot / "Cache/Images/cafe.jpg";
    EXPECT_EQ(Await(joined).Value, path);
    EXPECT_EQ(Await(first).Value, path);
    EXPECT_EQ(Await(Fetch("cafe")).Value, path);
    EXPECT_EQ(Files::ReadAll(path), "picture");
    EXPECT_EQ(TakeFetchedFiles().size(), 1u);
}

TEST_F(CatalogueImageCacheTest, AFailureLeavesNothingAndIsNotRemembered)
{
    Admin("faults", R"({"file": "cover.jpg", "type": "status", "status": 404, "count": 1})");
    // Each fault has a count of 1 and is used up by one request, so the next failure comes from
    // its own cause.
    EXPECT_EQ(Await(Fetch("cafe")).Error, "Failed to download image: Not Found");
    Admin("faults", R"({"file": "cover.jpg", "type": "empty", "count": 1})");
    EXPECT_FALSE(Await(Fetch("cafe")).IsSuccess);
    {
        // Makes file writes fail as on a full disk, while 0 lets other operations through. It
        // lasts until the end of this block.
        const auto fullDisk = Files::Intercept(
            [](auto operation, const auto&) { return operation == Files::Operation::Write ? ENOSPC : 0; });
        EXPECT_FALSE(Await(Fetch("cafe")).IsSuccess);
    }
    EXPECT_FALSE(Downloads->IsImageCached("cafe"));

    EXPECT_TRUE(Await(Fetch("cafe")).IsSuccess);
}

TEST_F(CatalogueImageCacheTest, TheSeventhRequestWaitsForItsTurn)
{
    CancellationTokenSource source;
    // The operand of decltype is not evaluated, so this names the task's type without starting a
    // download.
    std::vector<decltype(Fetch(""))> requests;
    for (const char* hash : {"1", "2", "3", "4", "5", "6", "7"})
        requests.push_back(Fetch(hash, source.Token()));
    // Has a token of its own, so it survives the cancellation and gets a turn when the others are
    // gone.
    const auto patient = Fetch("8");
    source.Cancel();

    // Index 5 is the sixth request and already running, so it ends in a failed result. Index 6 is
    // still waiting for a place and throws instead.
    EXPECT_EQ(Await(requests[5]).Error, "Image download canceled");
    EXPECT_THROW(Await(requests[6]), OperationCanceled);
    EXPECT_TRUE(Await(patient).IsSuccess);
}

} // namespace
} // namespace ViviruZI::Platform
