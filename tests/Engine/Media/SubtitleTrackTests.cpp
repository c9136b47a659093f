#include "Engine/Media/SubtitleTrack.h"

#include <gtest/gtest.h>

namespace ViviruZI::Engine {
namespace {

std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(bigEndian ? unit >> 8 : unit);
        bytes += static_cast<char>(bigEndian ? unit : unit >> 8);
    }
    return bytes;
}

TEST(SubtitleTrackTest, ReadsEveryEncodingAndLineEnd)
{
    const std::u16string_view wide = u"\uFEFF1\r\n00:00:01,000 --> 00:00:02,000\r\nCafé\r\nopen\r\n";
    const std::string files[] = {
        "1\n00:00:01,000 --> 00:00:02,000\nCafé\nopen",
        "\xEF\xBB\xBF"
        "00:00:01,000 --> 00:00:02,000\r\nCafé\r\nopen\r\n\r\n",
        "1\r00:00:01.0 --> 00:00:02.0 X1:10 X2:20\rCaf\xE9\ropen\r",
        Utf16(wide, false),
        Utf16(wide, true),
        Utf16(wide.substr(1), false),
    };
    for (const std::string& file : files) {
        const auto track = SubtitleTrack::Parse(file);
        EXPECT_EQ(track.TextAt(0.999), "") << file;
        EXPECT_EQ(track.TextAt(1), "Café\nopen") << file;
        EXPECT_EQ(track.TextAt(2), "") << file;
    }
}

TEST(SubtitleTrackTest, SkipsBrokenCuesAndKeepsMarkup)
{
    const auto track = SubtitleTrack::Parse("1\n01:02:03,450 --> 01:02:04,000\nLate --> later\n42\n\n"
                                            "2\n00:00:0x,000 --> 00:00:09,000\nBad time\n\n"
                                            "3\n00:00:05,000 --> 00:00:01,000\nBackwards\n\n"
                                            "stray words\n\n"
                                            "4\n00:00:01,000 --> 00:00:03,000\n{\\an8}<font color=\"#f00\">Red</font>\n"
                                            "5\n00:00:02,000 --> 00:00:04,000\n<i>Overlap</i>\n\n"
                                            "6\n00:00:06,000 -->");

    EXPECT_EQ(track.TextAt(1.5), "<font color=\"#f00\">Red</font>");
    EXPECT_EQ(track.TextAt(2.5), "<font color=\"#f00\">Red</font>\n<i>Overlap</i>");
    EXPECT_EQ(track.TextAt(6), "");
    EXPECT_EQ(track.TextAt(3723.4), "");
    EXPECT_EQ(track.TextAt(3723.5), "Late --> later\n42");
}

} // namespace
} // namespace ViviruZI::Engine
