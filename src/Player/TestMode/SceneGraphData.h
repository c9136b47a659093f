#pragma once

#include "Data/Playback/PlaybackScenario.h"
#include "Engine/Math/Color.h"

#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Player::TestMode {

/// The map of a scenario that an author tests: one node per scene, an edge for every way out of it, and a grid in
/// which the column is the distance from the start scene and the row follows the scene number.
namespace SceneGraphData {

inline constexpr Engine::Color ColorZero{0.576f, 0.588f, 0.624f, 1};
inline constexpr Engine::Color ColorOne{0.910f, 0.776f, 0.039f, 1};
inline constexpr Engine::Color ColorTwo{0.906f, 0.275f, 0.102f, 1};
inline constexpr Engine::Color ColorHigh{0.329f, 0.541f, 0.725f, 1};

struct Edge {
    /// Empty for an edge to an ending.
    std::optional<std::string> TargetId;
    int Points = 0;
    Engine::Color Color;
    /// Of the element in the node's `Elements`; the edges of a random choice share it.
    int ElementIndex = 0;
};

struct ElementInfo {
    /// The label, or the name of the type; at most 50 UTF-16 units.
    std::string Text;
    /// Empty when the element has no label.
    std::optional<std::string> Letter;
    PlayerElementType Type = PlayerElementType::Tooltip;
    ElementActionType ActionType = ElementActionType::None;
    Engine::Color Color;
};

struct Node {
    std::string Id;
    std::string Name;
    int Number = 0;
    bool IsStart = false;
    /// Both -1 until the layout has run, and when the start scene is missing.
    int Column = -1;
    int Row = -1;
    std::optional<float> CanvasX;
    std::optional<float> CanvasY;
    /// Set by `ComputeHeights`.
    float Height = 0;
    std::vector<Edge> Edges;
    /// Groups in display order, and the elements of each in display order.
    std::vector<ElementInfo> Elements;
};

/// In the order of the scenario's scenes, which is the order in which the overlay draws and hit-tests them.
class Graph {
public:
    const std::vector<Node>& Nodes() const { return _nodes; }
    std::vector<Node>& Nodes() { return _nodes; }
    const Node* Find(std::string_view id) const;
    Node* Find(std::string_view id);
    /// Replaces a node of the same id in its place.
    void Put(Node node);
    std::size_t size() const { return _nodes.size(); }

private:
    std::vector<Node> _nodes;
    std::map<std::string, std::size_t, std::less<>> _index;
};

Engine::Color GetEdgeColor(int points);
/// The scene's name, or "Scene N" for a scene without one.
std::string SceneTitle(const PlaybackScene& scene);
/// The names by which the platform knows the element types.
std::string TypeName(PlayerElementType type);

/// Leaves heights at 0: see `ComputeHeights`.
Graph BuildGraph(const PlaybackScenario& scenario);
void ComputeHeights(Graph& graph, bool detailed, float compactHeight, float detailedElementsBase,
                    float detailedElementStride, float detailedPadding);
void ComputeLayout(Graph& graph, const std::string& startId);

} // namespace SceneGraphData
} // namespace ViviruZI::Player::TestMode
