/*
 * Builds the graph of a scenario's scenes and gives the nodes their columns and rows. BuildGraph
 * depends on the order of its passes: first the nodes, then the edges, which are kept if their
 * target is a node, then the layout, which walks those edges. The graph stores nodes in a vector
 * and finds them through an index from id to position. Callers that get the vector for changes
 * must therefore leave its order, its size and the ids alone.
 */
#include "Player/TestMode/SceneGraphData.h"

#include "Core/Text/Strings.h"
#include "Localization/L.h"

#include <deque>
#include <fmt/format.h>
#include <map>
#include <set>

namespace ViviruZI::Player::TestMode::SceneGraphData {
namespace {

constexpr std::size_t MaxTextUnits = 50;

std::string Shortened(std::string text)
{
    if (Utf16Length(text) <= MaxTextUnits)
        return text;
    // The dots count towards the limit: a text of 60 units keeps a prefix of 47.
    return Utf16Prefix(text, MaxTextUnits - 3) + "...";
}

ElementInfo DescribeElement(const PlaybackElement& element)
{
    // An empty label text falls back to the type's name, while the label's letter is still taken
    // over.
    const bool hasText = element.Label && !element.Label->Text.empty();
    return {.Text = Shortened(hasText ? element.Label->Text : TypeName(element.Type)),
            .Letter = element.Label ? std::optional(element.Label->Letter) : std::nullopt,
            .Type = element.Type,
            .ActionType = element.Action.Type,
            .Color = GetEdgeColor(element.Points)};
}

Node MakeNode(const PlaybackScene& scene, const std::string& startId)
{
    Node node{.Id = scene.Id,
              .Name = SceneTitle(scene),
              .Number = scene.Number,
              .IsStart = scene.Id == startId,
              .CanvasX = scene.CanvasX,
              .CanvasY = scene.CanvasY};
    // This flat order is what an edge's ElementIndex refers to, so AddEdges has to walk groups and
    // elements in the same way.
    for (const auto& group : scene.Groups)
        for (const auto& element : group.Elements)
            node.Elements.push_back(DescribeElement(element));
    return node;
}

void AddEdges(Node& node, const PlaybackScene& scene, const Graph& graph)
{
    // Counts elements without edges too. After a first group of two elements, the first element of
    // the next group has index 2.
    int index = 0;
    for (const auto& group : scene.Groups)
        for (const auto& element : group.Elements) {
            const auto add = [&](std::optional<std::string> target) {
                node.Edges.push_back({std::move(target), element.Points, GetEdgeColor(element.Points), index});
            };
            const auto& action = element.Action;
            switch (action.Type) {
            case ElementActionType::GoToScene:
                // Targets that are not in the graph are dropped here, so a TargetId that is set
                // can be looked up without a check in ComputeLayout.
                if (!action.TargetSceneId.empty() && graph.Find(action.TargetSceneId))
                    add(action.TargetSceneId);
                break;
            case ElementActionType::GoToEnding: add(std::nullopt); break;
            case ElementActionType::RandomScene:
                // Each known candidate gets its own edge, with the same points, colour and index.
                for (const auto& id : action.RandomSceneIds)
                    if (graph.Find(id))
                        add(id);
                break;
            case ElementActionType::None:
            case ElementActionType::OpenMediaPanel: break;
            }
            ++index;
        }
}

} // namespace

const Node* Graph::Find(std::string_view id) const
{
    const auto found = _index.find(id);
    return found == _index.end() ? nullptr : &_nodes[found->second];
}

Node* Graph::Find(std::string_view id)
{
    const auto found = _index.find(id);
    return found == _index.end() ? nullptr : &_nodes[found->second];
}

void Graph::Put(Node node)
{
    // Replacing in place keeps the position, and with it the index and the order of the nodes.
    if (const auto found = _index.find(node.Id); found != _index.end()) {
        _nodes[found->second] = std::move(node);
        return;
    }
    // The size before the push is the new node's position, and the id has to be copied before the
    // node is moved from. Appending can move the vector's storage, so pointers from Find do not
    // outlast it.
    _index.emplace(node.Id, _nodes.size());
    _nodes.push_back(std::move(node));
}

Engine::Color GetEdgeColor(int points)
{
    // Negative points share the colour of zero, and three or more share ColorHigh.
    if (points <= 0)
        return ColorZero;
    if (points == 1)
        return ColorOne;
    return points == 2 ? ColorTwo : ColorHigh;
}

std::string SceneTitle(const PlaybackScene& scene)
{
    // The playback model keeps no difference between an absent and an empty name.
    return scene.Name.empty() ? L::Testing_Label_UnnamedScene(std::to_string(scene.Number)) : scene.Name;
}

std::string TypeName(PlayerElementType type)
{
    return EnumName(type);
}

Graph BuildGraph(const PlaybackScenario& scenario)
{
    Graph graph;
    std::vector<const PlaybackScene*> scenes;
    for (const auto& id : scenario.SceneOrder)
        if (const auto found = scenario.Scenes.find(id); found != scenario.Scenes.end())
            scenes.push_back(&found->second);
    // When the counts differ, for example because the order misses a scene, the map's own order
    // replaces it so that each scene gets a node.
    if (scenes.size() != scenario.Scenes.size()) {
        scenes.clear();
        for (const auto& [id, scene] : scenario.Scenes)
            scenes.push_back(&scene);
    }
    for (const auto* scene : scenes)
        graph.Put(MakeNode(*scene, scenario.StartSceneId));
    // Runs after all nodes exist, since a scene may lead to one that comes later. AddEdges puts no
    // node, so the references stay valid.
    for (const auto* scene : scenes)
        AddEdges(*graph.Find(scene->Id), *scene, graph);
    ComputeLayout(graph, scenario.StartSceneId);
    return graph;
}

void ComputeHeights(Graph& graph, bool detailed, float compactHeight, float detailedElementsBase,
                    float detailedElementStride, float detailedPadding)
{
    // With 3 elements, a stride of 20, a base of 40 and a padding of 10, a detailed card is 110
    // high.
    for (auto& node : graph.Nodes())
        node.Height = detailed ? static_cast<float>(node.Elements.size()) * detailedElementStride +
                                     detailedElementsBase + detailedPadding
                               : compactHeight;
}

void ComputeLayout(Graph& graph, const std::string& startId)
{
    auto* start = graph.Find(startId);
    // Without the start scene nothing is placed, and columns and rows keep their values.
    if (!start)
        return;
    start->Column = 0;
    std::set<std::string, std::less<>> visited{startId};
    std::deque<const Node*> queue{start};
    while (!queue.empty()) {
        const Node& node = *queue.front();
        queue.pop_front();
        for (const auto& edge : node.Edges) {
            // Inserting both tests and marks a target, so no node is queued twice and cycles end.
            // As the walk is breadth first, the first visit is the shortest way: with start to A,
            // start to B and A to B, B stays in column 1.
            if (!edge.TargetId || !visited.insert(*edge.TargetId).second)
                continue;
            auto* target = graph.Find(*edge.TargetId);
            target->Column = node.Column + 1;
            queue.push_back(target);
        }
    }
    std::map<int, std::vector<Node*>> columns;
    for (auto& node : graph.Nodes()) {
        // Scenes that cannot be reached from the start join it in column 0.
        node.Column = std::max(node.Column, 0);
        columns[node.Column].push_back(&node);
    }
    for (auto& [column, nodes] : columns) {
        // Rows count from 0 within each column. The start scene is sorted like the others, so it
        // need not be in row 0.
        std::ranges::stable_sort(nodes, {}, &Node::Number);
        for (std::size_t row = 0; row < nodes.size(); ++row)
            nodes[row]->Row = static_cast<int>(row);
    }
}

} // namespace ViviruZI::Player::TestMode::SceneGraphData
