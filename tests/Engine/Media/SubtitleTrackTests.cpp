/*
 * Parses subtitle files held in strings and compares the text shown at chosen moments, and the
 * number of cues skipped, with a table. The samples differ in encoding, line ends, time formats
 * and damage, and most of the encodings must lead to the same two lines.
 */
#include "Engine/Media/SubtitleTrack.h"

#include <gtest/gtest.h>

#include <utility>

namespace ViviruZI::Engine {
namespace {

// Writes each unit as two bytes, where the cast keeps the low eight bits: é, U+00E9, becomes E9
// 00, or 00 E9 when big-endian.
std::string Utf16(std::u16string_view text, bool bigEndian)
{
    std::string bytes;
    for (const char16_t unit : text) {
        bytes += static_cast<char>(bigEndian ? unit >> 8 : unit);
        bytes += static_cast<char>(bigEndian ? unit : unit >> 8);
    }
    return bytes;
}

struct SubtitleCase {
    const char* Name;
    std::string File;
    /// What shows at those moments.
    std::vector<std::pair<double, std::string>> Shown;
    int Skipped = 0;
};

// The first character is the byte-order mark, so substr(1) gives the same file without one.
const std::u16string_view Wide = u"\uFEFF1\r\n00:00:01,000 --> 00:00:02,000\r\nCafé\r\nopen\r\n";
// A cue shows from its start up to, but not including, its end: at 1 it is there, at 2 it is gone.
const std::vector<std::pair<double, std::string>> CafeOpen = {{0.999, ""}, {1, "Café\nopen"}, {2, ""}};

// Codes in braces are dropped, while tags in angle brackets stay for the renderer. A bracket
// written as an entity is wrapped in noparse so that it is not taken for a tag, and unknown
// entities stay as written. Cues that overlap are joined by a line break. In the broken file four
// blocks show nothing but three count as skipped: an unreadable time, an end before its start and
// a missing end. The stray words are not counted.
const SubtitleCase Cases[] = {
    {"plain", "1\n00:00:01,000 --> 00:00:02,000\nCafé\nopen", CafeOpen},
    {"byte-order mark",
     "\xEF\xBB\xBF"
     "00:00:01,000 --> 00:00:02,000\r\nCafé\r\nopen\r\n\r\n",
     CafeOpen},
    {"Latin-1, full stops and coordinates", "1\r00:00:01.0 --> 00:00:02.0 X1:10 X2:20\rCaf\xE9\ropen\r", CafeOpen},
    {"UTF-16 LE", Utf16(Wide, false), CafeOpen},
    {"UTF-16 BE", Utf16(Wide, true), CafeOpen},
    {"UTF-16 LE without a mark", Utf16(Wide.substr(1), false), CafeOpen},
    {"UTF-16 BE without a mark", Utf16(Wide.substr(1), true), CafeOpen},
    {"entities",
     "1\n00:00:01,000 --> 00:00:02,000\nGo,&nbsp;then, &amp; &lt;i&gt; &#233;&#xE9;&hellip; AT&T &bogus; &#0; &#60;",
     {{1, "Go,\u00A0then, & <noparse><</noparse>i> éé… AT&T &bogus; &#0; <noparse><</noparse>"}}},
    {"no hours",
     "1\n00:02,345 --> 00:04,000\nShort\n\n2\n00:02 --> 00:04\nWhich?\n",
     {{2.3, ""}, {2.345, "Short"}, {4, ""}},
     1},
    {"no spaces around the arrow",
     "1\n00:00:01,876-->00:00:03,390\nTight\n\n2\n00:00:04,000\t-->00:00:05,000\nTab\n",
     {{1.8, ""}, {1.9, "Tight"}, {3.4, ""}, {4.5, "Tab"}}},
    {"colon before the milliseconds",
     "1\n00:00:02:500 --> 00:00:03:000\nColon\n",
     {{2.4, ""}, {2.5, "Colon"}, {3, ""}}},
    {"tags and codes",
     "1\n00:00:01,000 --> 00:00:03,000\n{\\an8}<font color=\"#f00\">Red</font>\nTop {\\an8} line{\\i1}\n{\\an2}\n"
     "2\n00:00:02,000 --> 00:00:04,000\n<i>Overlap</i>\n\n",
     {{1.5, "<font color=\"#f00\">Red</font>\nTop line"},
      {2.5, "<font color=\"#f00\">Red</font>\nTop line\n<i>Overlap</i>"},
      {3.5, "<i>Overlap</i>"}}},
    {"broken and truncated cues",
     "1\n01:02:03,450 --> 01:02:04,000\nLate --> later\n42\n\n"
     "2\n00:00:0x,000 --> 00:00:09,000\nBad time\n\n"
     "3\n00:00:05,000 --> 00:00:01,000\nBackwards\n\n"
     "stray words\n\n"
     "4\n00:00:06,000 -->",
     {{3723.4, ""}, {3723.5, "Late --> later\n42"}, {6, ""}, {8, ""}},
     3},
    {"cut inside a character",
     "1\n00:00:01,000 --> 00:00:02,000\nCafé\n\n2\n00:00:03,000 --> 00:00:04,000\nMenü\xC3",
     {{1, "Café"}, {3, "Menü"}}},
    {"empty", "", {{0, ""}, {1, ""}}},
    {"blank", "\n\r\n  \n", {{0, ""}}},
};

TEST(SubtitleTrackTest, ReadsTheFilesThatSubtitleToolsWrite)
{
    for (const SubtitleCase& sample : Cases) {
        const auto track = SubtitleTrack::Parse(sample.File);
        for (const auto& [seconds, text] : sample.Shown)
            EXPECT_EQ(track.TextAt(seconds), text) << sample.Name << " at " << seconds;
        EXPECT_EQ(track.SkippedCues(), sample.Skipped) << sample.Name;
    }
}

TEST(SubtitleTrackTest, DecodesAFileInWhicheverEncodingItCame)
{
    // The text has to begin with the digit itself, so a byte-order mark left in front would fail.
    for (const std::string& file : {Utf16(Wide, false), Utf16(Wide.substr(1), true),
                                    std::string("\xEF\xBB\xBF"
                                                "1\n")})
        EXPECT_TRUE(SubtitleTrack::Decode(file).starts_with("1")) << file;
}

} // namespace
} // namespace ViviruZI::Engine
