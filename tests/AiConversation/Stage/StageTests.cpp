/*
 * Draws the conversation stage and its transcript in a test runtime and checks sizes, callbacks,
 * text and real pixels. The Stage fixture opens the one stage there can be and collects the
 * endings it reports; a still picture stands in for the video. BuildMirrorAndBlur() gives the
 * placement, from which the pixel tests find a point in the world, then on the screen. Closing is
 * finished by a later Step(), so a runtime has to be stepped after Close().
 */
#include "AiConversation/Stage/AiConversationStage.h"
#include "AiConversation/Stage/AnamPreview.h"
#include "AiConversation/Stage/AnamTranscriptPanel.h"
#include "Core/Support/LogCapture.h"
#include "Core/Text/Strings.h"
#include "Engine/Graphics/Gl/Texture.h"
#include "Engine/Graphics/Image.h"
#include "Engine/Graphics/Meshes/Primitives.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Graphics/Rendering/MeshRenderer.h"
#include "Engine/Headset/Simulator/SimulatedHeadset.h"
#include "Engine/Scene/Node.h"
#include "Engine/Support/TestRuntime.h"
#include "Player/Media/Flat/AmbientGlow.h"
#include "Toolkit/Panels/Panel.h"

#include <fmt/ranges.h>
#include <gmock/gmock.h>

namespace ViviruZI::AiConversation {
namespace {

using testing::ElementsAre;
using testing::Pair;
using Testing::TestRuntime;

struct Stage {
    Stage()
        : Opened(AiConversationStage::OpenPreview(2, {2, 1},
                                                  [this](ConversationEnding ending) { Closed.push_back(ending); }))
    {
    }
    ~Stage()
    {
        // IsOpen() is static and can be asked without touching Opened, which a test may have
        // closed already.
        if (AiConversationStage::IsOpen())
            Opened.Close();
        // The closing callback writes to Closed at the frame's end, so that frame has to run while
        // the members still exist.
        Runtime.Step();
    }

    Engine::Vec2 PictureSize()
    {
        const auto placement = Opened.BuildMirrorAndBlur();
        return {placement.PictureWidthMetres, placement.HeightMetres};
    }

    // The order of the members matters: the runtime must exist before the stage is opened, and
    // Closed before the callback can fill it.
    TestRuntime Runtime;
    std::vector<ConversationEnding> Closed;
    AiConversationStage& Opened;
};

TEST(StageTests, ThePictureFitsTheFrameAtTheVideosAspect)
{
    Stage stage;
    EXPECT_EQ(&AiConversationStage::OpenPreview(9, {9, 9}, nullptr), &stage.Opened) << "one stage at a time";
    const auto wide = std::make_shared<Engine::Texture>(1600, 900);
    stage.Opened.ShowStill(wide);
    // The frame is 2 by 1. At 16:9 the height is the limit, so the picture is 1 high and 1600 /
    // 900 = 1.778 wide.
    EXPECT_NEAR(stage.PictureSize().x, 1.778f, 0.001f);
    EXPECT_NEAR(stage.PictureSize().y, 1.0f, 0.001f);
    stage.Opened.ShowStill(std::make_shared<Engine::Texture>(500, 500));
    EXPECT_NEAR(stage.PictureSize().x, 1.0f, 0.001f);
}

TEST(StageTests, ClosingClearsTheStageAtOnceAndCallsBackOnceAtTheFramesEnd)
{
    Stage stage;
    stage.Opened.Close();
    EXPECT_FALSE(AiConversationStage::IsOpen());
    EXPECT_TRUE(stage.Closed.empty());
    stage.Runtime.Step();
    // A second frame shows that the ending is reported once, not in each frame after the closing.
    stage.Runtime.Step();
    EXPECT_THAT(stage.Closed, ElementsAre(ConversationEnding::TraineeLeft));
}

TEST(StageTests, TheBandTakesItsShareOfTheViewport)
{
    // For 2.2 the share equals 2.2 / 1.5 - 0.9 = 0.5667. The same sum gives 0.4333 for 2.0 and 0.7
    // for 2.4, where the expected shares are held at 0.4414 and 0.6. An aspect of zero gets the
    // lower bound too.
    for (const auto& [aspect, share] : {std::pair{0.0f, 0.4414f}, {2.0f, 0.4414f}, {2.2f, 0.5667f}, {2.4f, 0.6f}}) {
        AiConversationStage::FitBandToViewport(aspect);
        EXPECT_NEAR(AiConversationStage::BlurBandFraction(), share, 0.0001f) << aspect;
        EXPECT_NEAR(AiConversationStage::CompositionWidthFactor(), share + 0.9f, 0.0001f) << aspect;
    }
    // The fit is static and outlives a stage, so it is put back for the numbers below and for the
    // tests that follow.
    AiConversationStage::FitBandToViewport(0);

    Stage stage;
    stage.Opened.ShowStill(std::make_shared<Engine::Texture>(1500, 1000));
    const auto placement = stage.Opened.BuildMirrorAndBlur();
    EXPECT_NEAR(placement.PictureWidthMetres, 1.5f, 0.0001f);
    EXPECT_NEAR(placement.WidthMetres, 0.6621f, 0.0001f);
    // The whole is 1.5 * 1.3414 = 2.0121 wide and centred, so it begins at -1.0061 and the picture
    // ends at 0.4939. The band is 1.5 * 0.4414 = 0.6621 wide and begins at 0.344, overlapping the
    // picture by a tenth of its width; its middle is at 0.675.
    EXPECT_NEAR(placement.OffsetMetres, 0.675f, 0.0001f);
    EXPECT_NEAR(placement.LeftEdgeMetres, -1.0061f, 0.0001f);
    // The stage was opened with a distance of 2, so something 0.02 nearer is scaled by 1.98 / 2 =
    // 0.99 to cover the same part of the view.
    EXPECT_NEAR(stage.Opened.DepthShrink(0.02f), 0.99f, 0.0001f);
}

// The screen, the band, the veil and the scrim are variants of one shader: each quad must draw as its own part.
TEST(StageTests, TheScreenShowsThePictureAsItIs)
{
    const Engine::Color32 colour{200, 120, 60, 255};
    Stage stage;
    stage.Opened.ShowStill(Engine::Texture::FromImage(Engine::Image(300, 200, colour)));
    stage.Runtime.Advance(1s);
    const auto placement = stage.Opened.BuildMirrorAndBlur();
    // A quarter of the way across the picture is well clear of the band, which covers only its
    // last tenth.
    const Engine::Vec3 inThePicture =
        stage.Opened.GetNode().TransformPoint({placement.LeftEdgeMetres + placement.PictureWidthMetres / 4, 0, 0});
    const auto pixel = Engine::Camera::Main()->WorldToScreen(inThePicture);
    ASSERT_TRUE(pixel.has_value());
    EXPECT_THAT(stage.Runtime.PixelAt(static_cast<int>(pixel->x), static_cast<int>(pixel->y)),
                Testing::IsColor(colour.R, colour.G, colour.B));
}

// The scrim, shown with the passthrough view, is drawn before the band and the veil with the same shader: the veil
// must darken the band for the transcript just the same.
TEST(StageTests, TheVeilDarkensTheBandWithTheScrimOnOrOff)
{
    // The picture has one colour throughout, so mirroring and blurring cannot change it and a
    // darker band must come from what lies over it.
    const Engine::Color32 edge{0x24, 0x30, 0x46, 255};
    std::vector<Engine::Color32> seen;
    for (const bool scrim : {false, true}) {
        // Each round needs a stage of its own: this one is closed at the end of the scope, before
        // OpenPreview() could hand it back again.
        Stage stage;
        stage.Opened.SetScrim(scrim);
        stage.Opened.BuildMirrorAndBlur();
        stage.Opened.ShowStill(Engine::Texture::FromImage(Engine::Image(300, 200, edge)));
        stage.Runtime.Advance(1s);
        const auto placement = stage.Opened.BuildMirrorAndBlur();
        // The point lies 0.06 in front of the stage, in the right half of the band. Its x is
        // shrunk for that depth, so that it stays on the line of sight to the same spot.
        const Engine::Vec3 underTheTranscript = stage.Opened.GetNode().TransformPoint(
            {(placement.OffsetMetres + placement.WidthMetres / 4) * stage.Opened.DepthShrink(0.06f), 0, -0.06f});
        const auto pixel = Engine::Camera::Main()->WorldToScreen(underTheTranscript);
        ASSERT_TRUE(pixel.has_value());
        const auto band = stage.Runtime.PixelAt(static_cast<int>(pixel->x), static_cast<int>(pixel->y));
        EXPECT_LT(band.R, edge.R * 0.85) << "scrim " << scrim;
        EXPECT_LT(band.B, edge.B * 0.85) << "scrim " << scrim;
        seen.push_back(band);
    }
    EXPECT_THAT(seen[1], Testing::IsColor(seen[0].R, seen[0].G, seen[0].B));
}

// Once the stage has faded in, the glow behind the picture and its band is left out: no pixel may differ from the
// picture with the whole glow drawn, for a head that has moved a little since the stage was placed.
TEST(StageTests, TheGlowLeftOutBehindThePictureChangesNoPixel)
{
    using Player::AmbientGlow;
    // The head stays still, moves by the full EyeFreedom to one side, or moves about 0.24 in a
    // mixed direction.
    for (const Engine::Vec3 walk :
         {Engine::Vec3(0), {AmbientGlow::EyeFreedom, 0, 0}, {-0.15f, 0.15f, 0.12f}, {0, -0.1f, -0.22f}}) {
        TestRuntime runtime({.Device = Engine::DeviceType::MetaQuest, .Size = {{640, 400}}});
        auto& stage = AiConversationStage::OpenPreview(7, {8.137f, 4.577f}, nullptr);
        stage.Reveal();
        stage.ShowStill(AnamPreview::CreateTestCard());
        runtime.Step();
        const auto* node = stage.GetNode().Find("AiConversationGlow");
        ASSERT_NE(node, nullptr);
        auto& sphere = *node->Get<Engine::MeshRenderer>();
        // Counted after a single frame, while the stage is still fading in and the glow is drawn
        // whole.
        const auto whileFading = sphere.GetMesh()->Indices().size() / 3;
        runtime.Simulator().Walk(walk);
        runtime.Advance(2s);
        EXPECT_LT(sphere.GetMesh()->Indices().size() / 3 + 200, whileFading) << "triangles behind the picture left out";

        const Engine::Image cut = runtime.Capture();
        // The whole sphere is built with the same number of columns, so its remaining triangles
        // match those of the cut one and only the omitted ones can make a difference.
        sphere.SetMesh(Engine::Primitives::Sphere(AmbientGlow::Columns, AmbientGlow::Columns / 2));
        const Engine::Image whole = runtime.Capture();
        ASSERT_EQ(cut.Pixels().size(), whole.Pixels().size());
        int differing = 0;
        for (std::size_t i = 0; i < cut.Pixels().size(); ++i)
            differing += cut.Pixels()[i] != whole.Pixels()[i];
        EXPECT_EQ(differing, 0) << "head moved by " << walk.x << ", " << walk.y << ", " << walk.z;
        // No fixture cleans up here. The stage must be gone before this runtime ends, and the next
        // round needs a new one.
        stage.Close();
        runtime.Step();
    }
}

TEST(TranscriptTests, ATurnGrowsInItsBubbleAndTheOldestGoesPastFourteen)
{
    TestRuntime runtime;
    AnamTranscriptPanel panel(1);
    panel.Upsert("p1", "persona", "Hi");
    panel.Upsert("p1", "persona", "Hi there [smiles]");
    panel.Upsert("u2", "User", "Hello");
    // A turn made up only of a stage direction has nothing to say and gets no line.
    panel.Upsert("p3", "", "[sighs]");
    EXPECT_THAT(panel.Lines(), ElementsAre(Pair("Hi there", false), Pair("Hello", true)));

    // Thirteen more turns make fifteen with the two already there, so the oldest, "Hi there", is
    // dropped.
    for (int turn = 4; turn <= 16; ++turn)
        panel.Upsert(fmt::format("t{}", turn), "TRAINEE", fmt::format("line {}", turn));
    ASSERT_EQ(panel.Lines().size(), 14u);
    EXPECT_EQ(panel.Lines().front().first, "Hello");
    // The key of a dropped turn is forgotten, so its text comes back as a new line at the end, not
    // in its old place.
    panel.Upsert("p1", "persona", "Back again");
    EXPECT_EQ(panel.Lines().back(), std::pair(std::string("Back again"), false));
}

TEST(TranscriptTests, ALongTurnLiesInPiecesThatMakeUpItsText)
{
    constexpr auto Bytes = AnamTranscriptPanel::PieceBytes;
    std::string sentences;
    while (sentences.size() < 4 * Bytes)
        sentences += "This sentence has a full stop. ";
    std::string accents;
    // This letter takes two bytes in UTF-8, so a cut at a fixed byte count could fall inside it.
    while (accents.size() < 2 * Bytes)
        accents += "é";
    const std::string letters(3 * Bytes, 'w');
    struct Case {
        std::string Text;
        const char* PieceEnd;
    };
    // An empty PieceEnd matches any ending; those cases rely on the checks of length, joined text
    // and character boundaries.
    for (const auto& [text, pieceEnd] : {Case{"short", ""}, Case{sentences, ". "}, Case{letters, "w"},
                                         Case{accents, ""}, Case{sentences + letters, ""}}) {
        const auto pieces = AnamTranscriptPanel::Pieces(text);
        EXPECT_EQ(fmt::format("{}", fmt::join(pieces, "")), text);
        EXPECT_EQ(pieces.size() == 1, text.size() <= Bytes);
        for (std::size_t index = 0; index + 1 < pieces.size(); ++index) {
            // The blank after a full stop stays with its piece and may lie beyond the limit, so
            // the length is taken without it.
            EXPECT_LE(Trim(pieces[index]).size(), Bytes);
            EXPECT_TRUE(pieces[index].ends_with(pieceEnd)) << index;
            // UTF-8 continuation bytes have the form 10xxxxxx; a piece that began with one would
            // have split a character.
            EXPECT_NE(static_cast<unsigned char>(pieces[index + 1].front()) & 0xC0, 0x80) << index;
        }
    }
}

TEST(TranscriptTests, ATurnThatGrowsLaysOutAndDrawsOnlyItsLastPiece)
{
    TestRuntime runtime;
    AnamTranscriptPanel transcript(1);
    Toolkit::Panel panel;
    panel.SetSize(Toolkit::Vec2(1200, 1200));
    panel.Root()->Add(transcript.Root());
    std::string text;
    for (int word = 0; text.size() < 10 * AnamTranscriptPanel::PieceBytes; ++word)
        text += fmt::format("word{} ", word);
    transcript.Upsert("p1", "persona", text);
    panel.Update();
    panel.Paint();

    // The counters are cleared after the first paint, so they show only the work that the added
    // words cause.
    panel.Work = {};
    // Upsert() takes the whole turn again, not just the addition, so the panel has to find the
    // unchanged pieces itself.
    transcript.Upsert("p1", "persona", text + "and one more");
    panel.Update();
    panel.Paint();
    EXPECT_EQ(panel.Work.Meshed, 1);
    const auto labels = transcript.Root()->FindAll<Toolkit::Label>(".anam-transcript__text");
    EXPECT_GT(labels.size(), 9u);
    for (std::size_t index = 0; index < labels.size(); ++index) {
        EXPECT_LE(Trim(labels[index]->Text()).size(), AnamTranscriptPanel::PieceBytes);
        // Each piece must start at or below the bottom of the one before, or the lines of a long
        // turn would overlap.
        if (index > 0)
            EXPECT_GE(labels[index]->Layout().Y, labels[index - 1]->Layout().Y + labels[index - 1]->Height()) << index;
    }
    EXPECT_EQ(transcript.Lines().back().first, Trim(text + "and one more"));
}

TEST(TranscriptTests, StageDirectionsAreLeftOut)
{
    // Removing a direction leaves one blank, not two, and a stray closing bracket goes as well. An
    // unclosed bracket hides the rest, so a direction that is still arriving does not show.
    for (const auto& [text, spoken] : {std::pair{"Well [sighs] it is fine", "Well it is fine"},
                                       {"[nods] Ok]", "Ok"},
                                       {"Wait [unclosed and more", "Wait"},
                                       {"plain", "plain"},
                                       {"", ""}})
        EXPECT_EQ(AnamTranscriptPanel::Spoken(text), spoken) << text;
}

} // namespace
} // namespace ViviruZI::AiConversation
