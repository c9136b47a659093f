/*
 * Opens clips in a video player and reads back the texture that the resolver draws their frames
 * into. The engine's steps drive both, so each check steps it after opening a clip and before
 * reading the target.
 */
#include "Engine/Media/VideoResolver.h"

#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Gl/Shader.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Support/TestMedia.h"
#include "Engine/Support/TestRuntime.h"

namespace ViviruZI::Engine {
namespace {

using namespace Testing;

class VideoResolverTest : public testing::Test {
protected:
    // The order of the members matters: the engine has to run before a texture is made, and the
    // resolver takes the player and the target declared above it.
    TestRuntime engine;
    VideoPlayer player;
    std::shared_ptr<RenderTexture> target = std::make_shared<RenderTexture>(64, 32);
    VideoResolver resolver{player, target};
};

TEST_F(VideoResolverTest, HonoursMatrixRangeAndPixelFormatAndKeepsThePictureUpright)
{
    struct Case {
        const char *Matrix, *Tag, *Range, *Format;
    };
    // Matrix and Range are used to convert the colours, and Tag is what the file says of them. In
    // the last row the file names no matrix, and a picture this small has to be read as bt601.
    const Case cases[] = {
        {"bt709", "bt709", "tv", "yuv420p"},   {"bt601", "smpte170m", "tv", "yuv420p"},
        {"bt709", "bt709", "pc", "yuv420p"},   {"bt2020", "bt2020nc", "tv", "yuv420p10le"},
        {"bt601", "unknown", "tv", "yuv444p"},
    };
    for (const auto& [matrix, tag, range, format] : cases) {
        // The width is no multiple of the decoder's row alignment.
        player.Open(
            MakeMedia(fmt::format("-f lavfi -i 'color=0xE02828:s=70x32:d=0.1,format=rgb24,pad=70:64:color=0x20C040' "
                                  "-vf scale=out_color_matrix={0}:out_range={2} -colorspace {1} "
                                  "-color_range {2} -pix_fmt {3} -crf 1",
                                  matrix, tag, range, format),
                      "mp4"),
            false);
        engine.Step();

        const Image picture = target->Read();
        // Red fills the upper 32 of the clip's 64 rows and green the lower, so a picture drawn
        // upside down would swap the two.
        EXPECT_THAT(picture.At(60, 4), IsColor(0xE0, 0x28, 0x28, 3)) << tag << ' ' << range << ' ' << format;
        EXPECT_THAT(picture.At(4, 28), IsColor(0x20, 0xC0, 0x40, 3)) << tag << ' ' << range << ' ' << format;
    }
}

TEST_F(VideoResolverTest, FollowsThePlayerFrameByFrame)
{
    player.Open(NumberedClip(2, Tone), true);
    engine.Step();
    engine.Advance(1480ms);

    const Image picture = target->Read();
    int number = 0;
    // The frame number is burnt in as eight columns, lowest bit on the left, each 8 pixels wide
    // and sampled in its middle. After 1.48 s it is 1.48 * 25 = 37, so columns 0, 2 and 5 are
    // bright: 1 + 4 + 32.
    for (int bit = 0; bit < 8; ++bit)
        number |= (picture.At(bit * 8 + 4, 16).G > 128 ? 1 : 0) << bit;
    EXPECT_EQ(number, 37);
}

TEST_F(VideoResolverTest, TheExternalTextureVariantCompiles)
{
    EXPECT_NO_THROW(Shader::Find("Video")->Program({"USE_OES"}));
}

} // namespace
} // namespace ViviruZI::Engine
