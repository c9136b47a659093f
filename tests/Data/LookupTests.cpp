/*
 * Checks the lookups over scenario data: names of media files, kinds of attachments, the encoding
 * that suits a media size, and whether a scenario's version can be played. The cases are plain
 * records built in place, with no files or network behind them. Exact lookups give null or 0 when
 * nothing fits, whereas the nearest lookup falls back to another quality.
 */
#include "Core/Json/EnumTable.h"
#include "Data/Content/ScenarioCompatibility.h"
#include "Data/Lookup/FlatAttachmentExtensions.h"
#include "Data/Lookup/MediaNaming.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Data/Lookup/VideoExtensions.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace MediaNaming;

// These names are a stored format: files already on a device are found by them, so a changed name
// would no longer match. The 180 and 360 kinds share a prefix, and scene subtitles carry "video"
// in theirs.
TEST(MediaNaming, KeepsTheNamesThatDownloadedScenariosHave)
{
    EXPECT_EQ(SceneMediaFileName("12", MediaKind::Video360, MediaSize::VeryHigh), "video12-high.mp4");
    EXPECT_EQ(SceneMediaFileName("12", MediaKind::Image180, MediaSize::Normal), "image12-normal.jpg");
    EXPECT_EQ(SceneSubtitleFileName("12", "pt-BR"), "subtitle-video12-pt-BR.srt");
    EXPECT_EQ(FlatMediaFileName({.Id = "7", .Kind = "AUDIO"}), "flat-audio7.mp3");
    // A blank kind counts as none, and then a duration of "0" means an image. Without kind and
    // duration, as in the next case, it is a video.
    EXPECT_EQ(FlatMediaFileName({.Id = "7", .Duration = "0", .Kind = " "}), "flat-image7.jpg");
    EXPECT_EQ(FlatMediaFileName({.Id = "a b.c=="}), "flat-videoa b.c==.mp4");
    EXPECT_EQ(PdfImageFileName(3), "pdf-image-3.jpg");
}

TEST(MediaNaming, RefusesWhatCouldLeaveTheFolder)
{
    using namespace std::string_view_literals;
    // The sv suffix keeps the length of the last text. As a plain C string it would end at the
    // zero byte and pass as "a".
    for (const std::string_view bad : {"/../../x"sv, "a\\b"sv, ".."sv, "a\0b"sv}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SceneMediaFileName(bad, MediaKind::Video360, MediaSize::High), std::invalid_argument);
        EXPECT_THROW(SceneSubtitleFileName(bad, "en"), std::invalid_argument);
        // The language becomes part of the file name as well, so it is held to the same rule as
        // the id.
        EXPECT_THROW(SceneSubtitleFileName("1", bad), std::invalid_argument);
        EXPECT_THROW(FlatMediaFileName(bad, true), std::invalid_argument);
        EXPECT_THROW(FlatAudioFileName(bad), std::invalid_argument);
        EXPECT_THROW(FlatThumbnailFileName(bad), std::invalid_argument);
        EXPECT_THROW(FlatSubtitleFileName(bad, "en"), std::invalid_argument);
        EXPECT_THROW(FlatSubtitleFileName("1", bad), std::invalid_argument);
    }
}

TEST(Attachments, KindsAreExactAndTheDurationDecidesWithoutOne)
{
    // Kinds are compared with their case. A kind that is not recognised makes the attachment
    // neither audio nor video, and the duration is not asked instead.
    const FlatAttachmentData lowerCase{.Kind = "audio"};
    EXPECT_FALSE(IsAudio(lowerCase) || IsVideo(lowerCase));
    // A known kind wins over a duration of "0", which alone would mean an image.
    EXPECT_TRUE(IsVideo(FlatAttachmentData{.Duration = "0", .Kind = "VIDEO"}));
}

TEST(Videos, AMediaSizeSelectsOneEncodingOrNone)
{
    const VideoData video{.Qualities = {
                              {.Quality = EventQuality::Low, .Kind = MediaKind::Image180, .Url = "low", .CdnUrl = "  "},
                              {.Quality = EventQuality::Medium,
                               .Url = "medium",
                               .CdnUrl = "cdn",
                               .Checksum = "sum",
                               .Stereoscopic = true},
                          }};
    // A CDN address is preferred when it has text; the blank one here falls back to the plain
    // address.
    EXPECT_EQ(GetBestUrl(*GetQualityForMediaSize(video, MediaSize{0})), "low");
    EXPECT_EQ(GetBestUrl(*GetQualityForMediaSize(video, MediaSize::High)), "cdn");
    // High takes the Medium encoding, so VeryHigh finds nothing in this video, and the exact
    // lookup does not step down.
    EXPECT_EQ(GetQualityForMediaSize(video, MediaSize::VeryHigh), nullptr);
}

TEST(Videos, AMissingQualityGivesWayToTheNearest)
{
    // Uses the quality's own name as the address, so that the address found tells which encoding
    // was taken.
    const auto with = [](std::vector<EventQuality> qualities) {
        VideoData video;
        for (const auto quality : qualities)
            video.Qualities.push_back({.Quality = quality, .Url = std::string(EnumName(quality))});
        return video;
    };
    using enum EventQuality;
    // Normal asks for Low, High for Medium and VeryHigh for High. When High finds just its two
    // neighbours, equally far away, the lower one wins, although the higher is listed first.
    const struct {
        std::vector<EventQuality> Offered;
        MediaSize Asked;
        const char* Taken;
    } cases[] = {
        {{Low}, MediaSize::VeryHigh, "Low"},           {{High, Low}, MediaSize::High, "Low"},
        {{High, Medium}, MediaSize::Normal, "Medium"}, {{Low, High}, MediaSize::VeryHigh, "High"},
        {{Medium, Low}, MediaSize::Normal, "Low"},
    };
    for (const auto& sample : cases) {
        const VideoData video = with(sample.Offered);
        EXPECT_EQ(GetNearestQualityForMediaSize(video, sample.Asked)->Url, sample.Taken) << EnumName(sample.Asked);
    }
    EXPECT_EQ(GetNearestQualityForMediaSize(VideoData{}, MediaSize::High), nullptr);
}

TEST(Scenarios, HaveAKeyAndASizeForEachMediaSize)
{
    const ElementData attached{.FlatAttachment = FlatAttachmentData{.Id = "7"}};
    const ScenarioData scenario{
        .DraftId = "12",
        .Testing = true,
        .Sizes = {{{EventQuality::Medium, 500}}},
        .StartSceneId = "b",
        .Scenes = {{.Id = "a", .Video = VideoData{"v"}, .Elements = {attached, {}}},
                   {.Id = "b", .Video = VideoData{"v"}, .Elements = {attached}},
                   {.Id = "b"}},
    };
    // A scenario under test gets a "T" behind its draft id, so it does not share a key with the
    // plain one.
    EXPECT_EQ(GetKey(scenario).Value, "12T");
    EXPECT_EQ(GetKey(ScenarioSummary{.DraftId = "12"}).Value, "12");
    EXPECT_EQ(GetSizeForMediaSize(scenario, MediaSize::High), 500);
    // Sizes are stored by quality: the 500 belongs to Medium, which High asks for. Normal has no
    // entry and gives 0.
    EXPECT_EQ(GetSizeForMediaSize(scenario, MediaSize::Normal), 0);
}

TEST(Scenarios, OnlyAHigherWholeVersionIsUnsupported)
{
    // A text that is no whole number within the range of int does not block the scenario: "9.5",
    // "v9" and the eleven digits count as supported. Spaces and a plus sign are allowed around a
    // number, so " 9 " is read as 9 and refused.
    for (const char* version : {"", " ", "8", "-1", "9.5", "v9", "99999999999"})
        EXPECT_TRUE(ScenarioCompatibility::IsSupported(version, 8)) << version;
    for (const char* version : {"9", " 9 ", "+9"})
        EXPECT_FALSE(ScenarioCompatibility::IsSupported(version, 8)) << version;
}

} // namespace
} // namespace ViviruZI::Testing
