#pragma once

#include "Player/TestMode/SceneGraphData.h"
#include "Toolkit/Geometry.h"

#include <map>
#include <span>
#include <string>
#include <vector>

namespace ViviruZI::Toolkit {
class Painter;
}

/// Where the cards of the scene graph go and how the curves between them run, in canvas pixels.
namespace ViviruZI::Player::TestMode::SceneGraphLayout {

inline constexpr float CompactNodeWidth = 220;
inline constexpr float CompactNodeHeight = 60;
inline constexpr float DetailedNodeWidth = 280;
inline constexpr float DetailedElementsBase = 50;
inline constexpr float DetailedElementRow = 26;
inline constexpr float DetailedSeparator = 1;
inline constexpr float DetailedElementStride = DetailedElementRow + DetailedSeparator;
inline constexpr float DetailedPadding = 10;
inline constexpr float ColSpacing = 380;
inline constexpr float RowSpacing = 130;
inline constexpr float Padding = 60;
inline constexpr float DotSize = 10;
inline constexpr float DotGap = 4;
/// Between a tall card and the next one in its column.
inline constexpr float RowGap = 16;
inline constexpr float EndingStub = 30;
inline constexpr float EndingPillGap = 10;

struct DotSpacing {
    float Size = DotSize;
    float Gap = DotGap;
};

/// What the cards, the curves and the hit test share.
struct Placement {
    bool Detailed = true;
    float NodeWidth = DetailedNodeWidth;
    /// The top-left corner of each card.
    std::map<std::string, Toolkit::Vec2, std::less<>> Positions;
    /// Of the cards that have edges.
    std::map<std::string, DotSpacing, std::less<>> Dots;

    float CardHeight(const SceneGraphData::Graph& graph, std::string_view id) const;
};

/// Also sets the heights of the nodes for the view.
Placement PlaceCards(SceneGraphData::Graph& graph, bool detailed);

/// The dots of a compact card with `edges` ways out shrink to fit its height.
DotSpacing CompactDots(float cardHeight, std::size_t edges);

/// The height at which edge `index` of a card leaves it, and its ending pill stands.
float ExitY(const Placement& placement, const SceneGraphData::Node& node, std::size_t index);

/// The far corner of everything placed, with room around it.
Toolkit::Vec2 Extent(const SceneGraphData::Graph& graph, const Placement& placement);

/// The card under a canvas point: the one drawn last, since it lies on top.
const SceneGraphData::Node* CardAt(const SceneGraphData::Graph& graph, const Placement& placement, Toolkit::Vec2 point);

struct Curve {
    /// The scene that the curve leaves.
    std::string SourceId;
    Engine::Color Color;
    Toolkit::Vec2 Start;
    /// Control points and end of each cubic segment; none for the stub towards an ending.
    std::vector<std::array<Toolkit::Vec2, 3>> Segments;
    /// Where the line ends: the arrival dot, or the end of the stub.
    Toolkit::Vec2 End;
    bool ToEnding = false;
};

/// Every edge that can be drawn, in the order in which they are drawn.
std::vector<Curve> TraceEdges(const SceneGraphData::Graph& graph, const Placement& placement);
/// The box that holds the curves and their dots, with room for the width of the line.
Toolkit::Rect Bounds(std::span<const Curve> curves);
/// With the canvas point `origin` at the painter's (0, 0).
void DrawEdges(Toolkit::Painter& painter, std::span<const Curve> curves, Toolkit::Vec2 origin = {0, 0});

} // namespace ViviruZI::Player::TestMode::SceneGraphLayout
