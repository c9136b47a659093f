/*
 * Checks which files a scenario needs on the device, with their names, addresses and expected
 * sizes. A sample scenario is read from JSON, turned into a list for a chosen media size and
 * compared as lines of text. The last test converts the same scenario for the player and requires
 * both sides to agree on the file name.
 */
#include "Platform/Downloads/DownloadFileList.h"

#include "Core/Json/Json.h"
#include "Data/Conversion/ScenarioConverter.h"

#include <gmock/gmock.h>

namespace ViviruZI::Platform {
namespace {

using testing::Contains;
using testing::ElementsAre;

// Holds entries that must not be listed: a page without an address, a subtitle without a language,
// the subtitle of an element's video and a flat background that is an image. The two image
// elements offer the same variants in opposite order, so the choice cannot rest on which comes
// first.
constexpr const char* Scenario = R"({
  "pdf": {"images": [{"pageNumber": 1, "url": "page", "byteSize": 9.9}, {"pageNumber": 2}]},
  "scenes": [
    {"video": {"id": "intro",
               "qualities": [{"quality": "LOW", "url": "low", "cdnUrl": "low-cdn", "byteSize": 100},
                             {"quality": "MEDIUM", "url": "medium", "byteSize": 200},
                             {"quality": "HIGH", "kind": "IMAGE_360", "url": "high", "byteSize": 1e300}],
               "subtitles": [{"language": "nl", "url": "nl", "cdnUrl": "nl-cdn"}, {"url": "no-language"}]},
     "elements": [
       {"flatAttachment": {"id": "bell", "kind": "AUDIO", "url": "own", "variants": [{"kind": "AUDIO", "url": "bell", "size": 3}]}},
       {"kind": "Hotspot", "hotspotShape": "Image",
        "flatAttachment": {"id": "mask", "kind": "IMAGE", "variants": [{"kind": "WIDE", "url": "wide"}, {"kind": "NORMAL", "url": "normal"}]}},
       {"kind": "Slide",
        "flatAttachment": {"id": "photo", "kind": "IMAGE", "variants": [{"kind": "NORMAL", "url": "normal"}, {"kind": "WIDE", "url": "wide"}]}},
       {"flatAttachment": {"id": "clip", "kind": "VIDEO", "url": "own", "subtitles": [{"language": "en", "url": "unlisted"}],
                           "variants": [{"kind": "WIDE", "size": 7}, {"kind": "THUMBNAIL", "url": "still", "size": 2}]}}]},
    {"projection": "FLAT",
     "flatBackground": {"id": "lobby", "kind": "VIDEO", "subtitles": [{"language": "en", "cdnUrl": "en-cdn"}],
                        "variants": [{"kind": "WIDE", "url": "lobby", "size": 50}, {"kind": "THUMBNAIL", "url": "lobby-still"}]}},
    {"projection": "FLAT",
     "flatBackground": {"id": "bare", "kind": "IMAGE", "url": "own", "variants": [{"kind": "NORMAL", "url": "normal"}]}}]
})";

std::vector<std::string> List(MediaSize mediaSize, bool preferDirectUrl = false)
{
    std::vector<std::string> lines;
    // Each file becomes "name address size", with 0 where no size is known.
    for (const auto& file : BuildDownloadFileList(Json::Read<ScenarioData>(Scenario), mediaSize, preferDirectUrl))
        lines.push_back(fmt::format("{} {} {}", file.FileName, file.Url, file.ExpectedSize));
    return lines;
}

TEST(DownloadFileList, ListsEveryKindOfMediaInOrder)
{
    // Scene media come first, then subtitles, elements and pages. A variant's address wins over
    // the attachment's own, as for bell. The clip's WIDE variant has no address, so the list takes
    // "own" and drops that variant's size of 7. An image hotspot takes NORMAL, a slide WIDE. The
    // page's 9.9 bytes are cut to 9.
    EXPECT_THAT(List(MediaSize::Normal),
                ElementsAre("videointro-normal.mp4 low-cdn 100", "flat-videolobby.mp4 lobby 50",
                            "flat-videolobby-thumbnail.jpg lobby-still 0", "subtitle-flat-videolobby-en.srt en-cdn 0",
                            "subtitle-videointro-nl.srt nl-cdn 0", "flat-audiobell.mp3 bell 3",
                            "flat-imagemask.jpg normal 0", "flat-imagephoto.jpg wide 0", "flat-videoclip.mp4 own 0",
                            "flat-videoclip-thumbnail.jpg still 2", "pdf-image-1.jpg page 9"));
}

TEST(DownloadFileList, FollowsTheMediaSizeAndTheSubtitleSetting)
{
    // High takes the MEDIUM quality and VeryHigh the HIGH one.
    EXPECT_EQ(List(MediaSize::High).front(), "videointro-high.mp4 medium 200");
    // A 360-degree image gets an image's name and extension. Its 1e300 bytes fit no integer type,
    // so the size is capped at 10 to the power of 18.
    EXPECT_EQ(List(MediaSize::VeryHigh).front(), "imageintro-high.jpg high 1000000000000000000");
    EXPECT_THAT(List(MediaSize::Normal, true), Contains("subtitle-videointro-nl.srt nl 0"));
    // This subtitle has only a CDN address, which is used even when direct ones are preferred.
    EXPECT_THAT(List(MediaSize::Normal, true), Contains("subtitle-flat-videolobby-en.srt en-cdn 0"));
}

TEST(DownloadFileList, TakesTheNearestQualityAndThePlayerLooksForIt)
{
    const auto scenario = Json::Read<ScenarioData>(R"({"scenes": [{"id": "s", "video": {"id": "only",
        "qualities": [{"quality": "LOW", "kind": "IMAGE_360", "url": "low", "byteSize": 5}]}}]})");
    // Only LOW exists, so every media size has to settle for it.
    for (const auto size : {MediaSize::Normal, MediaSize::High, MediaSize::VeryHigh}) {
        const auto files = BuildDownloadFileList(scenario, size, false);
        // Stops the test on an empty list, where front() would be undefined.
        ASSERT_EQ(files.size(), 1u) << EnumName(size);
        EXPECT_EQ(files.front().Url, "low");
        const auto played = ScenarioConverter::Convert(scenario, size, "");
        // The player looks for the file by this path. If the two sides derived different names, a
        // downloaded file would not be found.
        EXPECT_EQ(played.Scenes.at("s").Media->RelativePath, "Media/" + files.front().FileName) << EnumName(size);
    }
}

} // namespace
} // namespace ViviruZI::Platform
