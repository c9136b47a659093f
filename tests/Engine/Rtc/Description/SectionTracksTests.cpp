#include "Engine/Rtc/Description/SectionTracks.h"

#include <gmock/gmock.h>

namespace ViviruZI::Engine {
namespace {

TEST(SectionTracksTests, AStreamThatTakesAnothersPlaceInItsSectionGoesOnInItsTrack)
{
    SectionTracks tracks;
    int audio = 0, video = 0;
    auto first = tracks.Claim(&audio, "audio");
    ASSERT_TRUE(first.IsNew);
    ASSERT_TRUE(first.Track->Audio);
    auto replaced = tracks.Claim(&audio, "audio");
    EXPECT_FALSE(replaced.IsNew);
    EXPECT_EQ(replaced.Track, first.Track);

    auto pictures = tracks.Claim(&video, "video");
    EXPECT_TRUE(pictures.IsNew);
    EXPECT_EQ(pictures.Track->Kind, "video");
    EXPECT_FALSE(pictures.Track->Audio);
    // A stream of no known section is a track of its own each time.
    EXPECT_NE(tracks.Claim(nullptr, "audio").Track, tracks.Claim(nullptr, "audio").Track);
}

} // namespace
} // namespace ViviruZI::Engine
