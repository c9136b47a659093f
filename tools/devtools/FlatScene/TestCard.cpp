/*
 * Draws a 1920 by 1080 picture with marks in it and builds a flat scene whose hotspots belong on
 * those marks. Both halves start from MarkerReach: ColorAt turns it into pixels, BuildScene into
 * yaw and pitch. The scene names the picture as "Media/" plus FileName, the same constant under
 * which GenerateTestCard saves it, so a change of size, reach or name reaches both.
 */
#include "TestCard.h"

#include "../LogCategories.h"
#include "Core/Files/Files.h"
#include "Core/Log.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Math/Scalars.h"
#include "Engine/Media/Encoding/JpegEncoder.h"
#include "Player/Media/Flat/FlatSceneGeometry.h"

#include <cmath>
#include <cstdlib>

namespace ViviruZI::DevTools::TestCard {

namespace {

constexpr int Width = 1920;
constexpr int Height = 1080;
/// How far the corner marks lie from the centre towards the corners.
constexpr float MarkerReach = 0.8f;
const std::string FileName = "flat-image1.jpg";

// The first matching rule wins, so the order decides what is drawn on top: marks, border, centre
// lines, grid, background.
Engine::Color32 ColorAt(int x, int y)
{
    constexpr Engine::Color32 Background{24, 28, 36}, Grid{48, 56, 72}, Accent{59, 183, 231}, Border{220, 80, 80};
    // 0.8 of the half width of 960 is 768, and 0.8 of the half height of 540 is 432. The marks are
    // therefore centred on x 192 and 1728, and on y 108 and 972.
    constexpr int MarkerX = static_cast<int>(MarkerReach * Width / 2);
    constexpr int MarkerY = static_cast<int>(MarkerReach * Height / 2);
    const int fromCentreX = std::abs(x - Width / 2), fromCentreY = std::abs(y - Height / 2);

    // The absolute distances fold the four corners into one test. A reach of 13 to either side
    // gives squares of 27 pixels.
    if (std::abs(fromCentreX - MarkerX) <= 13 && std::abs(fromCentreY - MarkerY) <= 13)
        return Accent;
    if (x < 8 || x >= Width - 8 || y < 8 || y >= Height - 8)
        return Border;
    // The two lines are 5 pixels wide and cross at (960, 540), where the "centre" hotspot belongs.
    // They stop at the border, which was tested before.
    if (fromCentreX <= 2 || fromCentreY <= 2)
        return Accent;
    return x % 120 == 0 || y % 120 == 0 ? Grid : Background;
}

// `id` is also the visible label, so the screen tells which hotspot is which.
PlaybackGroup Marker(const std::string& id, float yaw, float pitch)
{
    return {.GroupId = id,
            .Elements = {{.Id = id,
                          .Type = PlayerElementType::Hotspot,
                          .FadeIn = 0,
                          .Position = {yaw, pitch},
                          .Label = LabelData{.Text = id, .Show = true},
                          .Hotspot = HotspotData{.Size = HotspotSize::Medium}}}};
}

} // namespace

std::filesystem::path GenerateTestCard(const std::filesystem::path& cacheFolder)
{
    Engine::Image card(Width, Height);
    for (int y = 0; y < Height; ++y)
        for (int x = 0; x < Width; ++x)
            card.At(x, y) = ColorAt(x, y);

    const auto folder = cacheFolder / "FlatHarnessMedia";
    // The folder has to exist before the file is written into it.
    Files::CreateDirectories(folder);
    Files::Replace(folder / FileName, Engine::EncodeJpeg(card, 92));
    Log::Info(Logs::FlatSceneHarness, "test card written to {}", folder.string());
    return folder;
}

PlaybackScene BuildScene()
{
    using Player::FlatSceneGeometry::FractionToDegrees;
    // The height is taken in half widths, like the 0.8 for the yaw: 0.8 * 1080 / 1920 is 0.45,
    // which is 432 of 960 pixels. The float comes first in that product, so nothing is cut off by
    // integer division.
    const float yaw = FractionToDegrees(MarkerReach);
    // Towards the sides the screen is further away, so the same height is a smaller angle.
    const float pitch = FractionToDegrees(MarkerReach * Height / Width * std::cos(yaw * Engine::DegreesToRadians));
    return {.Id = "harness",
            .Number = 1,
            .Name = "Flat harness",
            .Projection = SceneProjection::Flat,
            .FlatBackground = FlatBackground{.RelativePath = "Media/" + FileName},
            .Groups = {Marker("centre", 0, 0), Marker("top-left", -yaw, pitch), Marker("top-right", yaw, pitch),
                       Marker("bottom-left", -yaw, -pitch), Marker("bottom-right", yaw, -pitch)}};
}

} // namespace ViviruZI::DevTools::TestCard
