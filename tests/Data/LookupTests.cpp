#include "Data/Content/ScenarioCompatibility.h"
#include "Data/Lookup/ElementExtensions.h"
#include "Data/Lookup/FlatAttachmentExtensions.h"
#include "Data/Lookup/MediaNaming.h"
#include "Data/Lookup/ScenarioExtensions.h"
#include "Data/Lookup/VideoExtensions.h"

#include <gmock/gmock.h>

namespace ViviruZI::Testing {
namespace {

using namespace MediaNaming;

TEST(MediaNaming, KeepsTheNamesThatDownloadedScenariosHave)
{
    EXPECT_EQ(SceneMediaFileName("12", MediaKind::Video360, MediaSize::VeryHigh), "video12-high.mp4");
    EXPECT_EQ(SceneMediaFileName("12", MediaKind::Image180, MediaSize::Normal), "image12-normal.jpg");
    EXPECT_EQ(SceneSubtitleFileName("12", "pt-BR"), "subtitle-video12-pt-BR.srt");
    EXPECT_EQ(FlatMediaFileName({.Id = "7", .Kind = "AUDIO"}), "flat-audio7.mp3");
    EXPECT_EQ(FlatMediaFileName({.Id = "7", .Duration = "0", .Kind = " "}), "flat-image7.jpg");
    EXPECT_EQ(FlatMediaFileName({.Id = "a b.c=="}), "flat-videoa b.c==.mp4");
    EXPECT_EQ(PdfImageFileName(3), "pdf-image-3.jpg");
}

TEST(MediaNaming, RefusesWhatCouldLeaveTheFolder)
{
    using namespace std::string_view_literals;
    for (const std::string_view bad : {"/../../x"sv, "a\\b"sv, ".."sv, "a\0b"sv}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW(SceneMediaFileName(bad, MediaKind::Video360, MediaSize::High), std::invalid_argument);
        EXPECT_THROW(SceneSubtitleFileName(bad, "en"), std::invalid_argument);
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
    const FlatAttachmentData lowerCase{.Kind = "audio"};
    EXPECT_FALSE(IsAudio(lowerCase) || IsImage(lowerCase) || IsVideo(lowerCase));
    EXPECT_TRUE(IsImage(FlatAttachmentData{.Duration = "0"}));
    EXPECT_TRUE(IsVideo(FlatAttachmentData{.Duration = "0", .Kind = "VIDEO"}));

    const auto slideWith = [](std::optional<FlatAttachmentData> attachment) {
        return GetSlideType({.Kind = ElementKind::Slide, .FlatAttachment = std::move(attachment)});
    };
    EXPECT_EQ(slideWith(std::nullopt), SlideType::Text);
    EXPECT_EQ(slideWith(FlatAttachmentData{.Kind = "AUDIO"}), SlideType::Audio);
    EXPECT_EQ(slideWith(FlatAttachmentData{.Duration = "12"}), SlideType::Video);
    EXPECT_EQ(slideWith(lowerCase), SlideType::Image);
    EXPECT_EQ(GetSlideType({.Kind = ElementKind::Tooltip}), SlideType::NotASlide);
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
    EXPECT_EQ(GetUrlForMediaSize(video, MediaSize{0}), "low");
    EXPECT_EQ(GetUrlForMediaSize(video, MediaSize::High), "cdn");
    EXPECT_EQ(GetUrlForMediaSize(video, MediaSize::VeryHigh), "");
    EXPECT_EQ(GetChecksumForMediaSize(video, MediaSize::High), "sum");
    EXPECT_TRUE(GetStereoscopicForMediaSize(video, MediaSize::High));
    EXPECT_FALSE(GetStereoscopicForMediaSize(video, MediaSize::VeryHigh));
    EXPECT_TRUE(IsImage(video) && !IsVideo(video) && !Is360(video));
    EXPECT_TRUE(IsVideo(VideoData()) && Is360(VideoData()));
}

TEST(Scenarios, StarsComeFromTheNearestBandReached)
{
    const auto rate = [](ScoringSystemKind kind, int points) {
        const std::vector<EndingSettingData> bands{
            {10, 2, "middle"}, {20, 3, "top"}, {10, 9, "twin"}, {0, 1, "bottom"}};
        return GetStarsForPoints(ScoringSystemData{kind, "none", bands}, points).Description;
    };
    using enum ScoringSystemKind;
    const std::tuple<ScoringSystemKind, int, const char*> cases[] = {
        {Add, 15, "middle"},     {Add, 20, "top"},        {Add, -5, "none"},     {Disabled, 5, "bottom"},
        {Subtract, 0, "bottom"}, {Subtract, 5, "middle"}, {Subtract, 15, "top"}, {Subtract, 25, "none"},
    };
    for (const auto& [kind, points, band] : cases)
        EXPECT_EQ(rate(kind, points), band) << EnumName(kind) << " " << points;

    EXPECT_EQ(GetStarsForPoints(ScoringSystemData{Add, "none", {{{0, 2, "two"}}}}, 0), (StarRating{2, "two"}));
    EXPECT_EQ(GetStarsForPoints(ScoringSystemData{Add, "none", std::nullopt}, 0), StarRating());
    EXPECT_TRUE(HasScoring({}));
    EXPECT_FALSE(HasScoring({.ScoringSystem = ScoringSystemData{Disabled}}));
}

TEST(Scenarios, AreSearchedInSceneOrder)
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
    EXPECT_EQ(GetKey(scenario).Value, "12T");
    EXPECT_EQ(GetKey(ScenarioSummary{.DraftId = "12"}).Value, "12");
    EXPECT_EQ(GetStartScene(scenario), &scenario.Scenes[1]);
    EXPECT_EQ(GetSceneById(scenario, "c"), nullptr);
    EXPECT_EQ(GetSizeForMediaSize(scenario, MediaSize::High), 500);
    EXPECT_EQ(GetSizeForMediaSize(scenario, MediaSize::Normal), 0);
    EXPECT_EQ(GetAllVideos(scenario).size(), 1u);
    EXPECT_EQ(GetAllElements(scenario).size(), 3u);
    EXPECT_EQ(GetAllFlatAttachments(scenario).size(), 2u);
}

TEST(Scenarios, OnlyAHigherWholeVersionIsUnsupported)
{
    for (const char* version : {"", " ", "8", "-1", "9.5", "v9", "99999999999"})
        EXPECT_TRUE(ScenarioCompatibility::IsSupported(version, 8)) << version;
    for (const char* version : {"9", " 9 ", "+9"})
        EXPECT_FALSE(ScenarioCompatibility::IsSupported(version, 8)) << version;
}

} // namespace
} // namespace ViviruZI::Testing
