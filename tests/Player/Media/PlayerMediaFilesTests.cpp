/*
 * Checks how media paths are resolved, how subtitle files are recognised, unpacked and applied,
 * and how the Android video path is chosen. The file tests write small inputs to a temporary
 * folder and compare the result, the content left on disk and the log. The last test sets a shared
 * choice from a made-up device and marker files, and has it evaluated afresh when it ends.
 */
#include "Player/Media/PlayerMediaFiles.h"

#include "Core/Files/Files.h"
#include "Core/ScopeExit.h"
#include "Core/Support/LogCapture.h"
#include "Core/Support/TempDirectory.h"
#include "Engine/Media/VideoPlayer.h"
#include "Player/Media/AndroidVideoTexture.h"

#include <gmock/gmock.h>

#include <cstdlib>

namespace ViviruZI::Player {
namespace {

using namespace PlayerMediaFiles;
using namespace Testing;

// The number and the timing line with their line breaks are exactly 32 characters, the shortest
// text accepted below.
const std::string Cue = "1\n00:00:00,000 --> 00:00:01,000\nHello";

std::string Gzip(std::string_view content)
{
    const TempDirectory folder;
    // The gzip tool replaces the file with "file.gz", which is read before the folder goes out of
    // scope.
    EXPECT_EQ(std::system(("gzip " + folder.Write("file", content).string()).c_str()), 0);
    return Files::ReadAll(folder / "file.gz");
}

TEST(PlayerMediaFilesTest, ResolvesPathsInsideTheMediaFolderOnly)
{
    // A leading "Media/" is dropped whatever its case, but "Mediator.mp4" only shares its letters
    // and stays whole. Paths that would leave the folder give an empty result: after the prefix
    // "/etc/passwd" is absolute, and ".." climbs out.
    const std::tuple<const char*, const char*, const char*> cases[] = {
        {"/s/Media", "Media/a.mp4", "/s/Media/a.mp4"},
        {"/s/Media/", "media\\a.mp4", "/s/Media/a.mp4"},
        {"/s/Media", "Mediator.mp4", "/s/Media/Mediator.mp4"},
        {"", "Media/a.mp4", "Media/a.mp4"},
        {"/s/Media", "", ""},
        {"/s/Media", "Media//etc/passwd", ""},
        {"/s/Media", "Media/x/../../tokens.json", ""},
    };
    for (const auto& [folder, relative, expected] : cases)
        EXPECT_EQ(ResolvePath(folder, relative), expected) << relative;
}

TEST(PlayerMediaFilesTest, RecognisesSubRipByItsFirstCharacterAndLength)
{
    const TempDirectory folder;
    std::string wide = "\xFF\xFE";
    // UTF-16 with the low byte first. The list form also appends the zero byte, at which a C
    // string would end.
    for (const char c : Cue)
        wide += {c, '\0'};
    // A byte order mark and a little white space may come first, but not 64 line breaks. UTF-16 is
    // recognised with or without its mark.
    const std::pair<std::string, bool> cases[] = {
        {Cue.substr(0, 32), true},
        {Cue.substr(0, 31), false},
        {"\xEF\xBB\xBF\r\n \t" + Cue, true},
        {"WEBVTT\n\n" + Cue, false},
        {std::string(64, '\n') + Cue, false},
        {wide, true},
        {wide.substr(2), true},
        {"", false},
    };
    for (const auto& [content, expected] : cases)
        EXPECT_EQ(IsLikelyValidSrt(folder.Write("a.srt", content)), expected) << content;
    EXPECT_FALSE(IsLikelyValidSrt(folder / "missing.srt"));
}

TEST(PlayerMediaFilesTest, SaysWhyAVideoPlaysWithoutItsSubtitles)
{
    const TempDirectory folder;
    const LogCapture log;
    folder.Write("a.srt", "WEBVTT\n\n" + Cue);
    folder.Write("b.srt",
                 Cue + "\n\n2\n00:00:0x,000 --> 00:00:02,000\nBroken\n\n3\n00:00:03,000 --> 00:00:02,000\nBackwards");
    Engine::VideoPlayer player;
    ApplySubtitles(player, folder.Path(), "Media/a.srt");
    ApplySubtitles(player, folder.Path(), "Media/missing.srt");
    ApplySubtitles(player, folder.Path(), "Media/b.srt");
    // Three calls give two warnings: the missing file adds none. In b.srt the second cue has an
    // unreadable time and the third ends before it starts, so one of three is left.
    EXPECT_THAT(log.Warnings(), testing::ElementsAre(testing::HasSubstr("a.srt' is not SubRip text"),
                                                     testing::HasSubstr("Skipped 2 of 3 cues of the subtitles")));
}

TEST(PlayerMediaFilesTest, InflatesCompressedSubtitlesOnce)
{
    const TempDirectory folder;
    const auto file = folder.Write("a.srt", Gzip(Cue));
    EXPECT_TRUE(TryUngzip(file));
    // The file was replaced by its plain text, so there is nothing left to inflate.
    EXPECT_FALSE(TryUngzip(file));
    EXPECT_EQ(Files::ReadAll(file), Cue);
}

TEST(PlayerMediaFilesTest, LeavesABombOrADamagedFileAsItWasWithNothingBesideIt)
{
    const std::string whole = Gzip(Cue);
    // The first input is tiny but inflates to 9 MiB. The second loses its last 10 bytes: the 8
    // byte gzip trailer and 2 bytes of the data.
    for (const std::string& content : {Gzip(std::string(9 << 20, '1')), whole.substr(0, whole.size() - 10)}) {
        const TempDirectory folder;
        const LogCapture log;
        const auto file = folder.Write("a.srt", content);

        EXPECT_FALSE(TryUngzip(file));
        EXPECT_EQ(Files::ReadAll(file), content);
        // No half-written output may remain next to the file.
        EXPECT_THAT(Files::ListFiles(folder.Path()), testing::ElementsAre(file));
        EXPECT_TRUE(log.Contains("[PlayerMediaFiles] Failed to ungzip subtitle file"));
    }
}

TEST(AndroidVideoTextureTest, ChoosesThePathFromTheDeviceAndTheMarkers)
{
    using namespace AndroidVideoTexture;
    // The choice outlives the test, so it is made again on every way out.
    const ScopeExit forget([] { Reevaluate(); });
    struct Case {
        Environment Device;
        bool Off, Resolve, WantOes, WantResolve;
    };
    // All three device flags must be set for OES. The "off" marker wins over the "resolve" marker,
    // and resolving happens only together with OES.
    const Case cases[] = {
        {{true, true, true}, false, false, true, false},  {{true, true, true}, false, true, true, true},
        {{true, true, true}, true, true, false, false},   {{true, false, true}, false, true, false, false},
        {{false, true, true}, false, true, false, false}, {{true, true, false}, false, true, false, false},
    };
    // Taken by copy, because the marker folder is filled in for each round.
    for (Case test : cases) {
        const TempDirectory folder;
        const LogCapture log;
        if (test.Off)
            folder.Write("oes-off.txt", "");
        if (test.Resolve)
            folder.Write("sphere-resolve-on.txt", "");
        test.Device.MarkerFolder = folder.Path();
        // The markers have to be in place before this call, which makes the choice that Configure
        // and UseSphereResolve then follow.
        Reevaluate(test.Device);

        Engine::VideoPlayer player;
        Configure(player);
        EXPECT_EQ(player.AndroidOptions.TextureFormat != Engine::VideoTextureFormat::BGRA, test.WantOes) << log.Text();
        EXPECT_EQ(UseSphereResolve(), test.WantResolve) << log.Text();

        DisableOES("of a test");
        EXPECT_FALSE(UseOES());
        // Switching OES off is logged as an error only if it was on.
        EXPECT_EQ(log.Errors().size(), test.WantOes ? 1u : 0u);
    }
}

} // namespace
} // namespace ViviruZI::Player
