/*
 * Checks the rules that turn authored values into sizes, offsets, colours and characters, by
 * calling them directly with no player running. Exact results stand beside the inputs, so a change
 * in rounding, fallback or precedence shows here. The tests share no state.
 */
#include "Player/Rendering/ContentColors.h"
#include "Player/Rendering/ElementSizes.h"
#include "Player/Rendering/Elements/IconButtonRenderer.h"
#include "Player/Rendering/PivotRules.h"
#include "Player/Support/Authoring.h"

namespace ViviruZI::Testing {
namespace {

using namespace Authoring;
using namespace Player;
using Engine::Vec2;

TEST(ElementSizesTest, AHotspotTakesItsPolygonThenItsAnglesThenItsPreset)
{
    // On the sphere a degree is 11 pixels; 0.2 units, read as radians, are 11.46 degrees and so
    // 126 pixels. The tiny height is held at 1. With a vertex angle of 76 the polygon is passed
    // over for the preset, as are authored angles when one of the two is absent.
    const HotspotPolygon polygon{.WidthUnits = 0.2f, .HeightUnits = 0.0001f, .MaxVertexAngleDegrees = 6};
    const struct {
        HotspotData Hotspot;
        Vec2 OnSphere, OnScreen;
    } cases[] = {
        {{.WidthDegrees = 10, .HeightDegrees = 5}, {110, 55}, {103, 51}},
        {{.WidthDegrees = 10, .HeightDegrees = 5, .Polygon = polygon}, {126, 1}, {117, 1}},
        {{.Size = HotspotSize::Large, .WidthDegrees = 10}, {113, 113}, {113, 113}},
        {{.Polygon = HotspotPolygon{.WidthUnits = 9, .HeightUnits = 9, .MaxVertexAngleDegrees = 76}},
         {41, 41},
         {41, 41}},
    };
    for (const auto& [hotspot, onSphere, onScreen] : cases) {
        EXPECT_EQ(GetPlaceholderSize(AHotspot("spot", hotspot), PixelScale(SceneProjection::Sphere)), onSphere);
        EXPECT_EQ(GetPlaceholderSize(AHotspot("spot", hotspot), PixelScale(SceneProjection::Flat)), onScreen);
    }
}

TEST(PivotRulesTest, TheFirstOfTheStrongestElementsIsThePivot)
{
    const std::vector elements{ATooltip("question"), AButton("a"), AButton("b")};
    const PivotConfigAsset buttonsFirst{{{.ElementType = PlayerElementType::Button, .Priority = 2},
                                         {.ElementType = PlayerElementType::Tooltip, .Priority = 1}}};
    EXPECT_EQ(PivotCalculator::FindPivotElementIndex(elements, buttonsFirst), 1u);
    EXPECT_EQ(PivotCalculator::FindPivotElementIndex(elements, {}), 0u);
    // Without elements the index is still 0, so a caller must check for an empty group before
    // using it.
    EXPECT_EQ(PivotCalculator::FindPivotElementIndex({}, buttonsFirst), 0u);
}

TEST(PivotRulesTest, TheOffsetBringsThePivotPointToTheCentre)
{
    PivotConfigAsset::PivotEntry entry{PlayerElementType::Button};
    // The container's centre is (150, 60) and the element's is (70, 30), which leaves (80, 30) to
    // move.
    EXPECT_EQ(PivotCalculator::ComputeTranslateOffset({300, 120}, {20, 10, 100, 40}, &entry), Vec2(80, 30));
    entry.Vertical = VerticalAnchor::Bottom;
    entry.Offset = {0, 10};
    // From the bottom edge at 36 to the centre at 18 is -18, and the entry's own offset of 10 is
    // taken off as well.
    EXPECT_EQ(PivotCalculator::ComputeTranslateOffset({234, 36}, {0, 0, 234, 36}, &entry), Vec2(0, -28));
    EXPECT_EQ(PivotCalculator::ComputeTranslateOffset({234, 36}, {0, 0, 10, 10}, nullptr), Vec2(0));
}

TEST(ContentColorsTest, TextIsDarkOnlyOnALightColour)
{
    EXPECT_TRUE(ContentShouldBeDark(ParseHexColor("#E8C60A")));
    EXPECT_FALSE(ContentShouldBeDark(ParseHexColor("#FF6B35")));
    EXPECT_EQ(ParseHexColor(""), FallbackColor);
    EXPECT_EQ(ParseHexColor("#12345"), FallbackColor);
}

TEST(IconButtonRendererTest, ACodeThatIsNoCharacterShowsAQuestionMark)
{
    EXPECT_EQ(IconButtonRenderer::HexToChar(" f0e0 "), "\uF0E0");
    EXPECT_EQ(IconButtonRenderer::HexToChar("1F600"), "\U0001F600");
    // D800 is a surrogate and 110000 lies one past the last Unicode code point, so neither is a
    // character although both parse as hex.
    for (const auto* code : {"", "zz", "f0e0z", "D800", "110000", "-41", "123456789"})
        EXPECT_EQ(IconButtonRenderer::HexToChar(code), "?") << code;
}

} // namespace
} // namespace ViviruZI::Testing
