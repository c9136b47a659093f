/*
 * Encodes a two-coloured picture as JPEG, decodes it and checks the start marker, the size and a
 * pixel of either colour.
 */
#include "Engine/Media/Encoding/JpegEncoder.h"

#include "Engine/Support/TestRuntime.h"

namespace ViviruZI::Engine {
namespace {

TEST(JpegEncoderTest, APictureComesBackInItsOwnColours)
{
    Image image(33, 32, {59, 183, 231});
    // Blackens the upper 16 of 32 rows. Column 32 lies in a block the picture does not fill.
    std::ranges::fill(image.Pixels().first(33 * 16), Color32{0, 0, 0});

    const std::string bytes = EncodeJpeg(image, 92);
    const Image decoded = Image::Decode(bytes).value();
    EXPECT_TRUE(bytes.starts_with("\xFF\xD8"));
    EXPECT_EQ(decoded.Size(), image.Size());
    EXPECT_THAT(decoded.At(32, 0), Testing::IsColor(0, 0, 0));
    EXPECT_THAT(decoded.At(32, 31), Testing::IsColor(59, 183, 231));
}

} // namespace
} // namespace ViviruZI::Engine
