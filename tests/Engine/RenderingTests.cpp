/*
 * Draws small scenes offscreen and checks the pixels, so that textures, materials, cameras, video
 * and draw order are judged by what they show. Most tests start a `TestRuntime`, place quads or a
 * sphere before the main camera with `AddQuad` or by hand, and read single pixels or a whole
 * capture back. Others blit into a `RenderTexture`, count drawn frames, or decode and crop images
 * without any engine. The four-coloured picture from `Quadrants` serves wherever a flip or a
 * mirroring would have to be noticed.
 */
#include "Core/Files/Assets.h"
#include "Core/Support/LogCapture.h"
#include "Engine/Graphics/Capture/PictureCapture.h"
#include "Engine/Graphics/Gl/RenderTexture.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/Material.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Media/VideoPlayer.h"
#include "Engine/Media/VideoTexture.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestMedia.h"
#include "Engine/Support/TestRuntime.h"

#include <algorithm>
#include <fmt/format.h>

namespace ViviruZI::Testing {
namespace {

using namespace Engine;

constexpr Color Red{1, 0, 0};
constexpr Color Green{0, 1, 0};
constexpr Color Blue{0, 0, 1};
const PixelSize SmallScreen{200, 100};

/// Red and green above, blue and white below.
Image Quadrants(int side = 16)
{
    // Indexed by row, then column, with row 0 at the top. An odd side gives the extra line to the
    // lower and right parts: of 15 rows, 0 to 6 are upper and 7 to 14 lower.
    const Color corners[2][2] = {{Red, Green}, {Blue, Colors::White}};
    Image image(side, side);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            image.At(x, y) = Color32::From(corners[y >= side / 2][x >= side / 2]);
    return image;
}

// Looks at one pixel in each quarter, `reach` away from the middle both ways, so `reach` must be
// less than half the shorter side. On a 200 by 100 screen a reach of 30 reads (70, 20), (130, 20),
// (70, 80) and (130, 80).
void ExpectQuadrants(const Image& image, int reach)
{
    const PixelSize middle = image.Size() / 2;
    EXPECT_THAT(image.At(middle.x - reach, middle.y - reach), IsColor(255, 0, 0));
    EXPECT_THAT(image.At(middle.x + reach, middle.y - reach), IsColor(0, 255, 0));
    EXPECT_THAT(image.At(middle.x - reach, middle.y + reach), IsColor(0, 0, 255));
    EXPECT_THAT(image.At(middle.x + reach, middle.y + reach), IsColor(255, 255, 255));
}

// Each quad gets a material of its own, so a test can change one quad's colour, queue or state
// through the returned renderer without touching the others.
MeshRenderer& AddQuad(Vec3 position, Color color, RenderState state = {}, const std::string& shader = "Unlit")
{
    Node& node = Node::Create("Quad");
    node.SetLocalPosition(position);
    const auto material = Material::Create(shader, state);
    material->SetMainColor(color);
    return node.Add<MeshRenderer>(Primitives::Quad(), material);
}

TEST(Rendering, PicturesAreUprightAndUnmirrored)
{
    TestRuntime engine(DeviceType::AndroidTablet, SmallScreen);
    const auto texture = Texture::FromImage(Quadrants(300));
    ExpectQuadrants(texture->Read(), 140);
    // A picture that arrives again and again, as a call's video does, lands as upright as a loaded one.
    const auto live = std::make_shared<Texture>(300, 300);
    live->Upload(Quadrants(300));
    ExpectQuadrants(live->Read(), 140);
    // An upload has to have the texture's own size; another size is refused with an exception
    // rather than scaled.
    EXPECT_THROW(live->Upload(Quadrants(16)), std::invalid_argument);
    // Streamed, each picture goes into the other of two textures, and each is read back as it was sent.
    const auto streamed = std::make_shared<Texture>(300, 300, PixelFormat::Rgba8, TextureOptions{.Streamed = true});
    std::vector<unsigned> used;
    for (const auto colour : {Color32{200, 0, 0, 255}, Color32{0, 200, 0, 255}, Color32{0, 0, 200, 255}}) {
        streamed->Upload(Image(300, 300, colour));
        used.push_back(streamed->Id());
        EXPECT_EQ(streamed->Read().At(150, 150), colour);
    }
    // The ids alternate, so the third picture lands in the texture that held the first. `Id()`
    // therefore has to be asked for again after each upload.
    EXPECT_NE(used[0], used[1]);
    EXPECT_EQ(used[0], used[2]);
    streamed->Upload(Quadrants(300));
    ExpectQuadrants(streamed->Read(), 140);

    const auto copy = std::make_shared<RenderTexture>(64, 64);
    copy->Blit(*texture);
    ExpectQuadrants(copy->Read(), 20);
    // Of the same size, the picture is copied rather than drawn, to the same last bit.
    RenderTexture same(300, 300);
    RenderTexture drawn(300, 300);
    same.Blit(*streamed);
    // Naming a material makes this blit a drawing, which gives the plain copy above something to
    // be compared with.
    drawn.Blit(*streamed, *Material::Create("Copy"));
    ExpectQuadrants(same.Read(), 140);
    EXPECT_TRUE(std::ranges::equal(same.Read().Pixels(), drawn.Read().Pixels()));

    // Culling the back proves that the quad turns its front to the camera. At distance 1 it
    // reaches about 43 pixels up and down from the middle, so a reach of 30 stays on it.
    MeshRenderer& renderer = AddQuad({0, 0, 1}, Colors::White, {.Cull = CullMode::Back});
    renderer.GetMaterial()->SetMainTexture(copy);
    ExpectQuadrants(engine.Capture(), 30);

    renderer.SetMesh(Primitives::Sphere());
    renderer.GetNode().SetLocalPosition(Vec3(0));
    EXPECT_THAT(engine.CenterPixel(), IsColor(0, 0, 0)) << "a sphere's inside is its back";
    // With the front culled the inside is drawn, and the picture must read the right way round
    // from within as well.
    renderer.GetMaterial()->SetState({.Cull = CullMode::Front});
    ExpectQuadrants(engine.Capture(), 30);
}

TEST(Rendering, AnAssetDecodedAheadShowsAsALoadedOneAndAMissingOneAsNone)
{
    TestRuntime engine(DeviceType::AndroidTablet, SmallScreen);
    const std::string logo = "images/brand/logo.png";
    const Image loaded = Texture::Load(AssetPath(logo))->Read();

    Texture::PrefetchAsset(logo);
    // Asking ahead for a file that does not exist must do no harm here; the absence shows later,
    // as a null texture from `FromAsset`.
    Texture::PrefetchAsset("images/brand/none.png");
    const Image ahead = Texture::FromAsset(logo, false)->Read();
    ASSERT_EQ(ahead.Size(), loaded.Size());
    EXPECT_TRUE(std::ranges::equal(ahead.Pixels(), loaded.Pixels()));
    EXPECT_EQ(Texture::FromAsset("images/brand/none.png", false), nullptr);

    // What was dropped is read from the file, the same.
    Texture::PrefetchAsset(logo);
    Texture::DropPrefetched();
    EXPECT_TRUE(std::ranges::equal(Texture::FromAsset(logo)->Read().Pixels(), loaded.Pixels()));

    // Drawn before anything reads it back, it looks as the loaded one does.
    Texture::PrefetchAsset(logo);
    const auto material = AddQuad({0, 0, 1}, Colors::White, {.Cull = CullMode::Back}).GetMaterial();
    material->SetMainTexture(Texture::FromAsset(logo, false));
    const Image drawn = engine.Capture();
    material->SetMainTexture(Texture::Load(AssetPath(logo)));
    EXPECT_TRUE(std::ranges::equal(drawn.Pixels(), engine.Capture().Pixels()));
    // Two black captures would also be equal, so this makes sure that the logo was drawn at all.
    EXPECT_THAT(drawn.At(100, 50), testing::Not(IsColor(0, 0, 0)));
}

TEST(Rendering, VideoPlanesTurnIntoTheColoursOfTheirStandardAndRange)
{
    TestRuntime engine(DeviceType::AndroidTablet, SmallScreen);
    const auto material = AddQuad({0, 0, 1}, Colors::White, {.Cull = CullMode::Back}, "Video").GetMaterial();
    VideoTexture planes;

    // The weights of red and blue in the luma. Green has what is left of 1, for Bt601 1 - 0.299 -
    // 0.114 = 0.587.
    struct Standard {
        ColorMatrix Matrix;
        double Red, Blue;
    };
    for (const auto [matrix, red, blue] :
         {Standard{ColorMatrix::Bt601, 0.299, 0.114}, Standard{ColorMatrix::Bt709, 0.2126, 0.0722},
          Standard{ColorMatrix::Bt2020, 0.2627, 0.0593}}) {
        for (const bool fullRange : {false, true}) {
            for (const Color32 color : {Color32{255, 0, 0, 255}, Color32{0, 0, 255, 255}, Color32{40, 200, 90, 255},
                                        Color32{128, 128, 128, 255}}) {
                // Encoded as the standard says.
                const double r = color.R / 255.0, g = color.G / 255.0, b = color.B / 255.0;
                const double luma = red * r + (1 - red - blue) * g + blue * b;
                // The divisors bring both differences into -0.5 to 0.5. Pure red in Bt601 has a
                // luma of 0.299 and so v = 0.701 / 1.402 = 0.5; in studio range that makes y = 16
                // + 219 * 0.299, rounded to 81, and a v level of 128 + 112 = 240.
                const double u = (b - luma) / (2 * (1 - blue)), v = (r - luma) / (2 * (1 - red));
                const auto level = [](double value) {
                    // The clamp is needed in full range: v = 0.5 gives 128 + 127.5 = 255.5, which
                    // rounds to 256 and would wrap to 0 in a byte.
                    return static_cast<std::uint8_t>(std::clamp(std::lround(value), 0L, 255L));
                };
                const double lumaLevels = fullRange ? 255 : 219, chromaLevels = fullRange ? 255 : 224;
                const std::uint8_t y = level((fullRange ? 0 : 16) + lumaLevels * luma);
                const std::array<std::uint8_t, 4> lumaPlane{y, y, y, y};
                const std::uint8_t uLevel = level(128 + chromaLevels * u), vLevel = level(128 + chromaLevels * v);

                VideoFrame frame{.Matrix = matrix, .FullRange = fullRange};
                // Four luma samples share one sample of each chroma plane. The frame only points
                // at these locals, which live until the end of the pass, after the picture has
                // been checked.
                frame.Planes = {{{lumaPlane.data(), 2, 2, 2}, {&uLevel, 1, 1, 1}, {&vLevel, 1, 1, 1}}};
                planes.Show(frame, *material);
                // Levels are rounded to whole bytes on the way in and colours on the way out,
                // hence the tolerance of 3.
                EXPECT_THAT(engine.CenterPixel(), IsColor(color.R, color.G, color.B, 3))
                    << "standard " << static_cast<int>(matrix) << (fullRange ? " in full range" : " in studio range");
            }
        }
    }
}

TEST(Rendering, TheCameraAgreesWithWhatIsDrawn)
{
    TestRuntime engine(DeviceType::AndroidTablet, SmallScreen);
    Camera& camera = *Camera::Main();
    camera.GetNode().SetRotation(Euler(0, 90));
    const Vec3 rightAndUp{5, 1.5f, -3};
    AddQuad(rightAndUp, Red).GetNode().SetRotation(Euler(0, 90));

    // Turned by 90 degrees the camera looks along +x with -z to its right, so the point lies 3 to
    // the right, 1.5 up and 5 ahead. The 60 degree view makes one unit at distance 1 about 86.6
    // pixels: x = 100 + 86.6 * 3 / 5 = 152 and y = 50 - 86.6 * 1.5 / 5 = 24.
    const Vec2 pixel = camera.WorldToScreen(rightAndUp).value();
    EXPECT_NEAR(pixel.x, 152, 0.5);
    EXPECT_NEAR(pixel.y, 24, 0.5);
    EXPECT_THAT(engine.PixelAt(152, 24), IsColor(255, 0, 0));
    EXPECT_THAT(camera.ScreenToRay(pixel).Direction, IsNear(Normalized(rightAndUp)));
    // The opposite point is behind the camera, where a projection would still give a pixel, so no
    // value may come back.
    EXPECT_FALSE(camera.WorldToScreen(-rightAndUp));
}

TEST(Rendering, AnOpaqueSphereAroundTheEyeHidesTheBackgroundWhereverTheEyeIsWithinIt)
{
    TestRuntime engine(DeviceType::AndroidTablet, SmallScreen);
    Camera& camera = *Camera::Main();
    Node& ball = Node::Create("Ball");
    ball.SetLocalScale(10);
    const auto material = Material::Create("Unlit", RenderState::Background());
    material->SetMainColor(Blue);
    auto& sphere = ball.Add<MeshRenderer>(Primitives::Sphere(16, 8), material);

    // An eye position, the yaw it looks along, and whether the sphere must fill the whole view
    // from there. The case at 4.95 looks at the middle of an edge, 11.25 being half of the 22.5
    // degrees between two of the 16 corners; the edge is 5 * cos(11.25) = 4.9 away.
    struct Case {
        Vec3 Eye;
        float Yaw;
        bool Hides;
    };
    // Within its cells the sphere of radius 5 comes no nearer the middle than 4.81, and between two of its corners on
    // the horizon no nearer than 4.9: a little farther out the eye is beyond that edge.
    for (const auto [eye, yaw, hides] :
         {Case{Vec3(0), 0, true}, Case{{0, 0, 4.7f}, 0, true}, Case{{4.6f, 0, 0}, 90, true},
          Case{{0, 4.6f, 0}, 0, true}, Case{{-2.5f, 2, -3}, 200, true},
          Case{Euler(0, 11.25f) * Vec3(0, 0, 4.95f), 11.25f, false}, Case{{0, 0, -8}, 0, false}}) {
        // What the previous picture left must not show through.
        sphere.SetEnabled(false);
        // Green is drawn without the sphere first and red is the background afterwards. A green
        // pixel in the second capture would thus be left over from the first, and a red one would
        // be background seen past the sphere.
        camera.SetBackgroundColor(Green);
        engine.Capture();
        sphere.SetEnabled(true);
        camera.SetBackgroundColor(Red);

        const std::string where = fmt::format("eye at ({}, {}, {})", eye.x, eye.y, eye.z);
        camera.GetNode().SetLocalPosition(eye);
        camera.GetNode().SetRotation(Euler(0, yaw));
        RenderView view;
        view.EyePosition = eye;
        // The renderer's own answer is checked before the picture, so that a wrong prediction and
        // a wrong drawing can be told apart.
        EXPECT_EQ(sphere.HidesBackground(view), hides) << where;
        const Image picture = engine.Capture();
        const auto count = [&picture](Color32 color) { return std::ranges::count(picture.Pixels(), color); };
        EXPECT_EQ(count(Color32::From(Green)), 0) << where;
        if (hides)
            EXPECT_EQ(count(Color32::From(Blue)), std::ssize(picture.Pixels())) << where;
        else
            EXPECT_GT(count(Color32::From(Red)), 0) << where;
    }

    // From here on one condition at a time is broken, seen from the middle where the closed sphere
    // did hide the background. The background state is put back before the mesh is changed, so
    // that only the opening can make the difference.
    RenderView centre;
    material->SetState(RenderState::Transparent());
    EXPECT_FALSE(sphere.HidesBackground(centre)) << "it lets the background through";
    material->SetState({.Cull = CullMode::Back, .DepthTest = false});
    EXPECT_FALSE(sphere.HidesBackground(centre)) << "its inside is its back";
    material->SetState(RenderState::Background());
    sphere.SetMesh(Primitives::SphereSection(16, 8, {1, 1}));
    EXPECT_FALSE(sphere.HidesBackground(centre)) << "it is open";
}

TEST(Rendering, ACaptureOfEachPictureLeavesTheScreenshotsAlone)
{
    // Scaled down, read as it was drawn, and fitted in with black bars above and below.
    for (const PixelSize size : {PixelSize{64, 32}, SmallScreen, PixelSize{100, 100}}) {
        SCOPED_TRACE(testing::PrintToString(size));
        TestRuntime engine(RuntimeOptions{.Device = DeviceType::AndroidTablet, .Size = SmallScreen});
        MeshRenderer& quad = AddQuad({0, 0, 3}, Red);
        // The drawn picture is 200 by 100. Fitted into 100 by 100 it becomes 100 by 50 with 25
        // rows of black on either side, so the middle pixel read below is on the quad at all three
        // sizes.
        PictureCapture capture(size);
        CapturedPixels latest;
        const auto drawn = Runtime::Current().OnPictureDrawn.Subscribe(
            [&](unsigned framebuffer, PixelSize drawnSize) { latest = capture.Capture(framebuffer, drawnSize); });
        // Pixels lie row after row with four bytes each: in 64 by 32 the middle (32, 16) starts at
        // (16 * 64 + 32) * 4 = 4224. `latest` must hold a picture when this is called.
        const auto channel = [&](int x, int y, int index) {
            return (*latest)[static_cast<std::size_t>(((y * size.x) + x) * 4 + index)];
        };

        engine.Step();
        // The copy of the first picture is collected apart from a drawing, as when nothing new is drawn.
        latest = capture.TakePending();
        ASSERT_TRUE(latest);
        EXPECT_EQ(channel(size.x / 2, size.y / 2, 0), 255);
        EXPECT_EQ(channel(size.x / 2, size.y / 2, 1), 0);
        // The capture must not have changed what a screenshot reads, even when it was scaled or
        // given bars.
        EXPECT_THAT(engine.CenterPixel(), IsColor(255, 0, 0));

        // The memory of a picture let go of carries the next one.
        latest.reset();
        quad.GetMaterial()->SetMainColor(Green);
        engine.Step();
        latest = capture.TakePending();
        ASSERT_TRUE(latest);
        EXPECT_EQ(channel(size.x / 2, size.y / 2, 0), 0);
        EXPECT_EQ(channel(size.x / 2, size.y / 2, 1), 255);
    }
}

TEST(Rendering, OrderIsDepthThenSortingOrderThenQueueThenDistance)
{
    TestRuntime engine(DeviceType::AndroidTablet, SmallScreen);
    MeshRenderer& near = AddQuad({0, 0, 2}, Red, RenderState::Transparent());
    MeshRenderer& far = AddQuad({0, 0, 3}, Green, RenderState::Transparent());
    EXPECT_THAT(engine.CenterPixel(), IsColor(255, 0, 0));
    // At the same queue the nearer quad is drawn last and covers the other. One queue higher, the
    // farther one comes last and wins in spite of its distance.
    far.GetMaterial()->SetRenderQueue(3001);
    EXPECT_THAT(engine.CenterPixel(), IsColor(0, 255, 0));
    // The sorting order is compared before the queue, so the near quad is on top again although
    // its queue is lower.
    near.SetSortingOrder(5);
    EXPECT_THAT(engine.CenterPixel(), IsColor(255, 0, 0));

    AddQuad({0, 0, 1}, Blue);
    // Added later but farther away than the blue one, this opaque quad must lose by depth and not
    // win by the order of creation.
    AddQuad({0, 0, 1.5f}, Green);
    EXPECT_THAT(engine.CenterPixel(), IsColor(0, 0, 255));
    // The overlay is the farthest quad of all and still darkens the picture, so depth does not
    // hold it back. Half black over blue leaves 255 * 0.5 = 127.5, read as 128.
    AddQuad({0, 0, 4}, Colors::Black.WithAlpha(0.5f), RenderState::Overlay());
    EXPECT_THAT(engine.CenterPixel(), IsColor(0, 0, 128));
}

TEST(Rendering, OnlyFramesThatChangedAreDrawn)
{
    TestRuntime engine(RuntimeOptions{.Size = SmallScreen});
    MeshRenderer& quad = AddQuad({0, 0, 2}, Red);
    const auto sphere = Primitives::Sphere(8, 4);
    // Applies a change, takes three steps and returns how many of them drew. One means that the
    // change was noticed and that the drawing then stopped again.
    const auto framesDrawnAfter = [&](const std::function<void()>& change) {
        const long before = engine.Runtime().FramesDrawn();
        change();
        engine.StepFrames(3);
        return engine.Runtime().FramesDrawn() - before;
    };
    // Nothing has been drawn yet, so the first picture counts as one even without a change.
    EXPECT_EQ(framesDrawnAfter([] {}), 1);

    const std::function<void()> changes[] = {
        [&] { quad.GetNode().SetPosition({0, 0, 3}); },
        [&] { quad.GetMaterial()->SetMainColor(Green); },
        [&] { quad.GetMesh()->Set(sphere->Vertices(), sphere->Indices()); },
        [&] { Camera::Main()->SetFieldOfView(40); },
        [&] { quad.GetNode().SetActive(false); },
    };
    // Each change runs twice. The second time it sets what is already there, even a mesh's full
    // vertices and indices, and that must not cost a frame.
    for (const auto& change : changes) {
        EXPECT_EQ(framesDrawnAfter(change), 1);
        EXPECT_EQ(framesDrawnAfter(change), 0) << "the same value again";
    }
}

TEST(Rendering, APlayingVideoSetsThePaceOfOtherChangesUnlessTheUserIsAtTheControls)
{
    TestRuntime engine(RuntimeOptions{.Size = SmallScreen});
    MeshRenderer& quad = AddQuad({0, 0, 2}, Red);
    VideoPlayer video;
    video.Open(NumberedClip(4), true);
    engine.RunUntil([&] { return video.IsPlaying(); });

    // The quad moves at every step, four times as often as the video's pictures come.
    float x = 0;
    // Runs 40 steps of 10 ms and returns the frames drawn and the video pictures delivered in that
    // time. `x` lives outside and keeps growing, so that each step of each call is a real change.
    const auto framesDrawnAndDelivered = [&] {
        const long drawn = engine.Runtime().FramesDrawn();
        const auto delivered = video.FrameCount();
        for (int step = 0; step < 40; ++step) {
            quad.GetNode().SetPosition({x += 0.001f, 0, 2});
            engine.Step(10ms);
        }
        return std::pair(engine.Runtime().FramesDrawn() - drawn, static_cast<long>(video.FrameCount() - delivered));
    };

    const auto [paced, delivered] = framesDrawnAndDelivered();
    // In 400 ms, at one picture every 40 ms, about 10 should come; 8 allows for a late one. The
    // quad's 40 moves may add no more than two frames to those the video causes.
    EXPECT_GE(delivered, 8);
    EXPECT_GE(paced, delivered);
    EXPECT_LE(paced, delivered + 2);

    engine.Press({100, 50});
    EXPECT_EQ(framesDrawnAndDelivered().first, 40) << "while a finger is down";
    engine.Release();

    video.Pause();
    // What this step draws falls before the next count begins, so the change from playing to
    // paused is not part of the 40.
    engine.Step();
    EXPECT_EQ(framesDrawnAndDelivered().first, 40) << "while the video is paused";
}

TEST(Rendering, ABrokenShaderIsReportedByNameAndTheRestIsDrawn)
{
    TestRuntime engine(DeviceType::AndroidTablet, SmallScreen);
    const LogCapture log;
    EXPECT_FALSE(Shader::Find("NoSuchShader"));
    // The broken quad stands in front of the green one. Green in the middle shows that it was
    // skipped altogether, without colour or depth left behind.
    AddQuad({0, 0, 1}, Red).GetMaterial()->SetShader(std::make_shared<Shader>("Broken", "not a shader"));
    AddQuad({0, 0, 2}, Green);
    EXPECT_THAT(engine.CenterPixel(), IsColor(0, 255, 0));
    EXPECT_TRUE(log.Contains("shader 'Broken' does not compile"));
}

TEST(Rendering, KeywordsSelectVariantsAndMipMapsAverage)
{
    TestRuntime engine;
    Material material(std::make_shared<Shader>("Variants", R"(#include "Standard.glsl"
        #ifdef FRAGMENT
        void main() {
            #ifdef SMALLEST
            fragColor = textureLod(_MainTex, vUv, 99.0);
            #else
            fragColor = _Color;
            #endif
        }
        #endif)"));
    const auto source = Texture::FromImage(Quadrants(), {.MipMaps = true});
    RenderTexture target(8, 8);
    target.Blit(*source, material);
    EXPECT_THAT(target.Read().At(0, 0), IsColor(255, 255, 255));
    // Level 99 is beyond the last one, so the lookup ends at the single texel that averages the
    // whole picture. Each channel is full in two of the four quarters: 255 * 2 / 4 = 127.5, read
    // as 128. Without the keyword the white `_Color` was drawn.
    material.SetKeyword("SMALLEST", true);
    target.Blit(*source, material);
    EXPECT_THAT(target.Read().At(0, 0), IsColor(128, 128, 128));
}

TEST(Rendering, AValueThatAMaterialLeavesUnsetIsZeroWhicheverMaterialOfItsShaderDrewBefore)
{
    TestRuntime engine;
    const auto shader = std::make_shared<Shader>("Shared", R"(#include "Standard.glsl"
        #ifdef FRAGMENT
        uniform float _Lift;
        uniform sampler2D _Extra;
        void main() { fragColor = vec4(_Lift, texture(_Extra, vUv).g, 0.0, 1.0); }
        #endif)");
    Material given(shader), bare(shader);
    given.SetFloat("_Lift", 1);
    given.SetTexture("_Extra", Texture::White());
    RenderTexture target(4, 4);
    // OpenGL keeps uniform values in the program, which both materials share, so `bare` would
    // inherit what `given` set if nothing reset it. The order has `bare` follow `given` twice and
    // follow itself once, and `given` follow `bare`.
    for (const auto* material : {&given, &bare, &bare, &given, &bare}) {
        target.Blit(*material);
        EXPECT_THAT(target.Read().At(1, 1), material == &given ? IsColor(255, 255, 0) : IsColor(0, 0, 0));
    }
}

TEST(Rendering, AMeanBlitAveragesEveryTexelThatATargetTexelCovers)
{
    TestRuntime engine;
    // Red in the first column only, green in the last row only: a sample from the middle of a block sees neither.
    Image lines(8, 4, {0, 0, 0, 255});
    for (int y = 0; y < 4; ++y)
        lines.At(0, y).R = 255;
    for (int x = 0; x < 8; ++x)
        lines.At(x, 3).G = 255;
    const auto source = Texture::FromImage(lines);
    // Each target texel covers 4 by 2 source texels. At the upper left 2 of the 8 are red, 255 * 2
    // / 8 = 64; at the lower left 4 of 8 are green as well, 128; at the lower right there is green
    // only.
    RenderTexture target(2, 2);
    target.BlitMean(*source);
    const Image mean = target.Read();
    EXPECT_THAT(mean.At(0, 0), IsColor(64, 0, 0, 1));
    EXPECT_THAT(mean.At(0, 1), IsColor(64, 128, 0, 1));
    EXPECT_THAT(mean.At(1, 1), IsColor(0, 128, 0, 1));
}

TEST(Rendering, APictureBeyondTheLimitIsScaledDown)
{
    TestRuntime engine;
    // Twice the limit in width is halved, and the height goes with it from 8 to 4, so the shape is
    // kept.
    const auto texture = Texture::FromImage(Image(Texture::MaxSize() * 2, 8, {10, 200, 30, 255}));
    EXPECT_EQ(texture->Size(), PixelSize(Texture::MaxSize(), 4));
    EXPECT_THAT(texture->Read().At(Texture::MaxSize() - 1, 3), IsColor(10, 200, 30));
}

TEST(Rendering, TheTwoEyesSeeWithParallaxAndPassthroughShowsTheRoom)
{
    TestRuntime engine(DeviceType::MetaQuest, SmallScreen);
    // A small quad straight ahead and very near, so that the distance between the eyes moves it
    // clear of the middle of each half: to the right for the left eye, whose middle is at 50, and
    // to the left for the right eye, whose middle is at 150.
    AddQuad({0, SimulatedHeadset::EyeHeight, 0.3f}, Red).GetNode().SetLocalScale(0.03f);
    engine.Simulator().Display().SetShowsBothEyes(true);
    const Image eyes = engine.Capture();
    EXPECT_THAT(eyes.At(50 + 7, 50), IsColor(255, 0, 0));
    EXPECT_THAT(eyes.At(150 - 7, 50), IsColor(255, 0, 0));
    EXPECT_THAT(eyes.At(50, 50), IsColor(0, 0, 0));

    engine.Simulator().Display().SetShowsBothEyes(false);
    // The room can only show where the picture is see-through, so the background has to be clear
    // before passthrough is turned on. The quad stays opaque in front of it.
    Camera::Main()->SetBackgroundColor(Colors::Clear);
    Headset::Current()->SetPassthrough(true);
    EXPECT_THAT(engine.CenterPixel(), IsColor(255, 0, 0));
    EXPECT_THAT(engine.PixelAt(120, 50), IsColor(148, 148, 148));
}

TEST(Image, DecodesByContentAndRefusesTheRest)
{
    Image source = Quadrants(15);
    // One pixel with a low alpha checks that PNG keeps colours exactly, without scaling them by
    // the alpha. The side of 15 makes the rows an odd length.
    source.At(14, 14) = {1, 2, 3, 40};
    const std::string png = source.EncodePng();
    EXPECT_THAT(Image::Decode(png).value().Pixels(), testing::ElementsAreArray(source.Pixels()));

    // Neither 34 nor 18 is a multiple of 8, so the last pixel lies in a JPEG block that is only
    // partly used. The large size divides evenly. JPEG is lossy, hence the tolerance.
    for (const std::string size : {"34x18", "2880x1440"}) {
        const auto jpeg = Image::Load(MakeMedia("-f lavfi -i color=0x2060e0:s=" + size + " -frames 1 -q 1", "jpg"));
        EXPECT_THAT(jpeg.value().Pixels().back(), IsColor(0x20, 0x60, 0xe0, 4)) << size;
    }

    // Nothing at all, a format that is not read, a PNG that ends soon after its 33 bytes of
    // signature and header, and a JPEG start with nonsense behind it. Each gives no image instead
    // of an exception.
    for (const std::string& broken :
         {std::string(), std::string("GIF89a"), png.substr(0, 40), std::string("\xFF\xD8\xFF!")})
        EXPECT_FALSE(Image::Decode(broken));
    EXPECT_FALSE(Image::Load("/no/such/file.png"));
}

TEST(Image, CropsToWhatLiesInside)
{
    // Asked for are columns 8 to 107 and rows -4 to 7. Inside the 16 by 16 picture that leaves
    // columns 8 to 15 and rows 0 to 7, which is just the green quarter.
    const Image corner = Quadrants().Cropped(8, -4, 100, 12);
    EXPECT_EQ(corner.Size(), PixelSize(8, 8));
    EXPECT_THAT(corner.Pixels(), testing::Each(IsColor(0, 255, 0)));
    // A rectangle wholly outside gives an empty image and no error.
    EXPECT_TRUE(Quadrants().Cropped(20, 0, 4, 4).Pixels().empty());
}

} // namespace
} // namespace ViviruZI::Testing
