/*
 * Checks the graph of scenes shown in test mode, from data to drawing. BuildGraph turns a scenario
 * into nodes with records, edges and grid cells; PlaceCards gives the nodes positions, detailed or
 * compact; CardAt, TraceEdges and Extent then work on the graph together with that placement. The
 * two have to match, so the tests place the cards again after rebuilding the graph or changing the
 * detail. No engine runs here.
 */
#include "Player/Support/Authoring.h"
#include "Player/Support/ManyScenes.h"
#include "Player/TestMode/SceneGraphLayout.h"

#include <gmock/gmock.h>

namespace ViviruZI::Player::TestMode {
namespace {

using namespace Testing::Authoring;
using namespace SceneGraphLayout;
using SceneGraphData::BuildGraph;
using testing::ElementsAre;
using testing::Pair;
using Toolkit::Vec2;

PlaybackElement Labelled(PlayerElementType type, const std::string& text, ElementAction action = {}, int points = 0)
{
    // The id keeps its prefix even for an empty text, so it is never empty itself.
    auto element = Make(type, "e-" + text, std::move(action), points);
    element.Label->Text = text;
    return element;
}

PlaybackScene Numbered(const std::string& id, int number, std::vector<PlaybackGroup> groups = {})
{
    auto scene = AScene(id, std::move(groups));
    scene.Number = number;
    return scene;
}

// Lists the cells in the order of the graph's nodes, which the expectations below rely on.
std::vector<std::pair<std::string, std::pair<int, int>>> Grid(const SceneGraphData::Graph& graph)
{
    std::vector<std::pair<std::string, std::pair<int, int>>> cells;
    for (const auto& node : graph.Nodes())
        cells.push_back({node.Id, {node.Column, node.Row}});
    return cells;
}

TEST(SceneGraphTest, ElementsGiveRecordsAndEveryWayOutAnEdge)
{
    auto unlabelled = AHotspot("spot", {}, To("b"));
    // No label at all and a label with empty text are separate cases, and both have to fall back
    // to the name of the type.
    unlabelled.Label.reset();
    auto emptyLabel = Labelled(PlayerElementType::Button, "", To("nowhere"));
    const std::string fifty(50, 'x');
    // 51 characters, one more than fits: it is cut to 47 and three dots, which makes 50 again. The
    // tooltip further down has exactly 50 and stays whole.
    auto random =
        Labelled(PlayerElementType::Button, fifty + "y", {ElementActionType::RandomScene, "", {"b", "zz", "a"}}, 2);
    random.Label->Letter = "B";
    auto scenario =
        AScenario({Numbered("a", 1, {AGroup({unlabelled, emptyLabel}), AGroup({random})}),
                   Numbered("b", 2, {AGroup({Labelled(PlayerElementType::Tooltip, fifty, ToEnding, -2)})})});
    // Changed in the finished scenario, since the helper always fills in a name. An empty one is
    // replaced by the number.
    scenario.Scenes.at("b").Name.clear();
    scenario.Scenes.at("b").Number = 7;

    const auto graph = BuildGraph(scenario);
    const auto& a = *graph.Find("a");
    ASSERT_EQ(a.Elements.size(), 3u);
    EXPECT_EQ(a.Elements[0].Text, "Hotspot");
    EXPECT_EQ(a.Elements[0].Letter, std::nullopt);
    EXPECT_EQ(a.Elements[1].Text, "Button");
    EXPECT_EQ(a.Elements[2].Text, std::string(47, 'x') + "...");
    EXPECT_EQ(a.Elements[2].Letter, "B");
    // The missing target gives no edge but keeps its index; the random choice gives one edge per known scene.
    ASSERT_EQ(a.Edges.size(), 3u);
    EXPECT_EQ(a.Edges[0].ElementIndex, 0);
    EXPECT_EQ(a.Edges[1].TargetId, "b");
    EXPECT_EQ(a.Edges[1].ElementIndex, 2);
    EXPECT_EQ(a.Edges[2].TargetId, "a");
    EXPECT_EQ(a.Edges[2].ElementIndex, 2);
    // Both edges of the random choice take their colour from the 2 points of the one element.
    EXPECT_EQ(a.Edges[2].Color, SceneGraphData::ColorTwo);

    const auto& b = *graph.Find("b");
    EXPECT_EQ(b.Name, "Scene 7");
    EXPECT_EQ(b.Elements[0].Text, fifty);
    ASSERT_EQ(b.Edges.size(), 1u);
    // An edge without a target leads to the ending.
    EXPECT_EQ(b.Edges[0].TargetId, std::nullopt);
    EXPECT_EQ(b.Edges[0].Color, SceneGraphData::ColorZero);
}

TEST(SceneGraphTest, ColoursFollowThePoints)
{
    // Negative points share the colour of 0, and everything from 3 up shares one colour.
    for (const auto& [points, color] : std::vector<std::pair<int, Engine::Color>>{{-2, SceneGraphData::ColorZero},
                                                                                  {0, SceneGraphData::ColorZero},
                                                                                  {1, SceneGraphData::ColorOne},
                                                                                  {2, SceneGraphData::ColorTwo},
                                                                                  {3, SceneGraphData::ColorHigh},
                                                                                  {10, SceneGraphData::ColorHigh}})
        EXPECT_EQ(SceneGraphData::GetEdgeColor(points), color) << points;
}

TEST(SceneGraphTest, ColumnsAreTheDistanceFromTheStartAndRowsFollowTheNumbers)
{
    const auto link = [](const std::string& to) { return AGroup({AButton("to-" + to, To(to))}); };
    // s leads to x (8) and y (3); x leads back to s; u is unreachable and leads to v.
    const auto scenario = AScenario({Numbered("s", 5, {link("x"), link("y")}), Numbered("x", 8, {link("s")}),
                                     Numbered("y", 3), Numbered("u", 1, {link("v")}), Numbered("v", 9)});
    // The start takes column 0, and x and y are one step away. There y comes above x because 3 is
    // less than 8. The unreachable u and v join column 0, although u leads to v, and sort with s
    // by number: 1, 5, 9 give rows 0, 1, 2.
    EXPECT_THAT(Grid(BuildGraph(scenario)),
                ElementsAre(Pair("s", Pair(0, 1)), Pair("x", Pair(1, 1)), Pair("y", Pair(1, 0)), Pair("u", Pair(0, 0)),
                            Pair("v", Pair(0, 2))));

    auto lost = scenario;
    lost.StartSceneId = "gone";
    // Without a start no distance can be measured, so no node gets a cell.
    for (const auto& [id, cell] : Grid(BuildGraph(lost)))
        EXPECT_EQ(cell, std::pair(-1, -1)) << id;
}

TEST(SceneGraphTest, TallCardsInAColumnDoNotOverlapAndATapFindsTheCardOnTop)
{
    const auto three = [](const std::string& id) {
        return AGroup({AButton(id + "1", To("end")), AButton(id + "2"), AButton(id + "3")});
    };
    auto scenario = AScenario({Numbered("s", 1, {AGroup({AButton("a", To("p")), AButton("b", To("q"))})}),
                               Numbered("p", 2, {three("p")}), Numbered("q", 3, {three("q")}), Numbered("end", 4)});
    // Not constant, as PlaceCards takes the graph itself and the heights are read from it
    // afterwards.
    auto graph = BuildGraph(scenario);
    const auto placement = PlaceCards(graph, true);
    EXPECT_EQ(graph.Find("p")->Height, 141);
    const auto p = placement.Positions.at("p"), q = placement.Positions.at("q");
    EXPECT_EQ(p, Vec2(ColSpacing + Padding, Padding));
    // The card p is 141 high with its three elements, so q has to move down by at least that much.
    EXPECT_GE(q.y, p.y + 141);
    // Compact cards keep the grid.
    const auto compact = PlaceCards(graph, false);
    EXPECT_EQ(compact.Positions.at("q").y - compact.Positions.at("p").y, RowSpacing);

    // Authored positions may overlap: a tap takes the card drawn last.
    scenario.Scenes.at("s").CanvasX = 0;
    scenario.Scenes.at("s").CanvasY = 0;
    scenario.Scenes.at("p").CanvasX = 0;
    scenario.Scenes.at("p").CanvasY = 0;
    scenario.Scenes.at("q").CanvasX = 0;
    scenario.Scenes.at("q").CanvasY = 100;
    graph = BuildGraph(scenario);
    const auto authored = PlaceCards(graph, true);
    EXPECT_EQ(authored.Positions.at("q"), Vec2(Padding, Padding + 100));
    // At a height of 120 both p, from 0 to 141, and q, from 100 to 241, are hit, and q comes later
    // in the order. At 10 it is s and p, and p is the later one.
    EXPECT_EQ(CardAt(graph, authored, {Padding + 10, Padding + 120})->Id, "q");
    EXPECT_EQ(CardAt(graph, authored, {Padding + 10, Padding + 10})->Id, "p");
    // The far corner of q still belongs to it: 280 across and 100 + 141 = 241 down. Half a pixel
    // further to the right there is no card.
    EXPECT_EQ(CardAt(graph, authored, {Padding + 280, Padding + 241})->Id, "q");
    EXPECT_EQ(CardAt(graph, authored, {Padding + 280.5f, Padding}), nullptr);
}

TEST(SceneGraphTest, MoreThanHalfWithCoordinatesIsAnAuthoredCanvas)
{
    std::vector<PlaybackScene> scenes;
    for (int i = 0; i < 5; ++i)
        scenes.push_back(Numbered("s" + std::to_string(i), i + 1));
    auto scenario = AScenario(scenes);
    const auto place = [&](const std::string& id, float x, float y) {
        scenario.Scenes.at(id).CanvasX = x;
        scenario.Scenes.at(id).CanvasY = y;
    };
    place("s0", 500, -40);
    place("s1", 200, 300);
    auto graph = BuildGraph(scenario);
    // Two of five is less than half, so the coordinates are ignored and the first scene sits in
    // the first cell of the grid.
    EXPECT_EQ(PlaceCards(graph, false).Positions.at("s0"), Vec2(Padding, Padding));

    place("s2", 900, 100);
    graph = BuildGraph(scenario);
    const auto placement = PlaceCards(graph, false);
    // The smallest coordinates, 200 across and -40 down, move to the padding. So 500 becomes 300,
    // -40 becomes 0 and 300 becomes 340.
    EXPECT_EQ(placement.Positions.at("s0"), Vec2(300 + Padding, Padding));
    EXPECT_EQ(placement.Positions.at("s1"), Vec2(Padding, 340 + Padding));
    // A scene without coordinates keeps its grid cell. No scene leads to another here, so all are
    // in column 0, and number 4 is in row 3.
    EXPECT_EQ(placement.Positions.at("s3"), Vec2(Padding, Padding + 3 * RowSpacing));
}

TEST(SceneGraphTest, CompactDotsShrinkToTheirCard)
{
    EXPECT_FLOAT_EQ(CompactDots(60, 1).Size, 10);
    EXPECT_FLOAT_EQ(CompactDots(60, 3).Size, 10);
    // Five dots share 52 of the 60 pixels, 10.4 each, of which 70 % is dot and 30 % gap. Three
    // would get 12.1 but stop at 10.
    EXPECT_NEAR(CompactDots(60, 5).Size, 7.28f, 1e-4);
    EXPECT_NEAR(CompactDots(60, 5).Gap, 3.12f, 1e-4);
    // Twenty would come to 1.82 and 0.78, so the lower limits of 4 and 1 apply, even though the
    // row then no longer fits the card.
    EXPECT_FLOAT_EQ(CompactDots(60, 20).Size, 4);
    EXPECT_FLOAT_EQ(CompactDots(60, 20).Gap, 1);
}

TEST(SceneGraphTest, CurvesArriveInSlotsAndBackwardOnesRunInLanesBelowEveryCard)
{
    // Five scenes lead into t; t leads to itself and to an ending.
    std::vector<PlaybackScene> scenes{Numbered("t", 1, {AGroup({AButton("self", To("t")), AButton("end", ToEnding)})})};
    for (int i = 0; i < 5; ++i)
        scenes.push_back(
            Numbered("s" + std::to_string(i), i + 2, {AGroup({AButton("in" + std::to_string(i), To("t"))})}));
    // Puts s0 first, so that t is reached from the start and lands in column 1, while the others
    // stay in column 0.
    std::swap(scenes[0], scenes[1]);
    auto scenario = AScenario(scenes);
    scenario.StartSceneId = "s0";
    auto graph = BuildGraph(scenario);
    const auto placement = PlaceCards(graph, false);
    const auto curves = TraceEdges(graph, placement);
    // Five ways in, the loop and the ending.
    ASSERT_EQ(curves.size(), 7u);

    const Vec2 t = placement.Positions.at("t");
    // Six curves arrive at t: spacing (60 - 12) / 6 = 8, centred on the card's middle.
    std::vector<float> slots;
    for (const auto& curve : curves)
        if (!curve.ToEnding)
            slots.push_back(curve.End.y - t.y);
    // Six slots 8 apart span 40, so around the middle at 30 they run from 10 to 50. They are
    // handed out in the order of the curves.
    EXPECT_THAT(slots, ElementsAre(10, 18, 26, 34, 42, 50));

    float maxBottom = 0;
    for (const auto& [id, at] : placement.Positions)
        maxBottom = std::max(maxBottom, at.y + 60);
    // Counts the lanes as well as the curves: the first lies 40 below the lowest card and each
    // further one 10 lower. A curve that runs back is known by its two segments.
    int backward = 0;
    for (const auto& curve : curves) {
        if (curve.ToEnding) {
            EXPECT_EQ(curve.End, curve.Start + Vec2(EndingStub, 0));
            EXPECT_TRUE(curve.Segments.empty());
        } else if (curve.Segments.size() == 2) {
            EXPECT_EQ(curve.Segments[0][2].y, maxBottom + 40 + 10 * static_cast<float>(backward++));
        }
    }
    // Only the loop of t runs back; the others lead right into the next column.
    EXPECT_EQ(backward, 1);
}

TEST(SceneGraphTest, SixtyScenesShowEveryCardApartAndEveryWay)
{
    auto graph = BuildGraph(Testing::ManyScenes(60));
    // Both passes use the same graph, so the heights have to be read after placing the cards, not
    // before the loop.
    for (const bool detailed : {true, false}) {
        const auto placement = PlaceCards(graph, detailed);
        // Scenes that cannot be reached from the start need a card too, so the count must be
        // complete.
        ASSERT_EQ(placement.Positions.size(), 60u);
        std::vector<Engine::Rect> cards;
        for (const auto& node : graph.Nodes()) {
            const Vec2 at = placement.Positions.at(node.Id);
            cards.push_back({at.x, at.y, placement.NodeWidth, node.Height});
        }
        for (std::size_t i = 0; i < cards.size(); ++i)
            for (std::size_t j = i + 1; j < cards.size(); ++j) {
                const auto &a = cards[i], &b = cards[j];
                // Cards whose edges just touch count as apart. One gap along either axis is
                // enough.
                const bool apart =
                    a.X + a.Width <= b.X || b.X + b.Width <= a.X || a.Y + a.Height <= b.Y || b.Y + b.Height <= a.Y;
                EXPECT_TRUE(apart) << graph.Nodes()[i].Id << " and " << graph.Nodes()[j].Id;
            }
        std::size_t edges = 0;
        for (const auto& node : graph.Nodes())
            edges += node.Edges.size();
        // No edge may be dropped, including several answers that lead to the same scene and ways
        // to the ending.
        EXPECT_EQ(TraceEdges(graph, placement).size(), edges);
        // Every card lies on the edge layer, which is at least 3000 pixels each way.
        const Vec2 extent = Extent(graph, placement);
        for (const auto& card : cards)
            EXPECT_LE(card.Y + card.Height, extent.y);
    }
}

} // namespace
} // namespace ViviruZI::Player::TestMode
