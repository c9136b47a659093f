/*
 * Builds the panel that shows a scenario as cards, curves and ending pills, and takes it down
 * again. The constructor makes a document, flat or inside the VR sphere, then has the cards
 * placed, then builds the elements from that placement, and last asks for the first centring; each
 * step reads what the one before it stored. Cards are not pickable: a catcher laid over the canvas
 * takes the presses and finds the card by its position, while the cards' own handlers serve the
 * keys. Disposal clears the element references, which other methods test before they animate or
 * move the canvas.
 */
#include "Player/TestMode/SceneGraphOverlay.h"

#include "Engine/Device/Screen.h"
#include "Engine/Graphics/Rendering/Camera.h"
#include "Engine/Scene/Node.h"
#include "Player/TestMode/TestIcons.h"
#include "Player/TestMode/ToolParts.h"
#include "Toolkit/Panels/Panel.h"
#include "XR/Cursor/VRCursor.h"
#include "XR/Cursor/VRCursorManager.h"

#include <fmt/format.h>

namespace ViviruZI::Player::TestMode {

using namespace Toolkit;
using namespace SceneGraphLayout;
using namespace std::chrono_literals;
using SceneGraphData::Node;
using ToolParts::OnTap;
using ToolParts::Text;

namespace {

// In VR this is both the panel's world size and the size of its root element, so the two stay in
// step.
constexpr Vec2 DocumentSize{960, 540};
constexpr float GapToSphere = 0.3f;
constexpr float SideInset = 30;
constexpr Color PanelColor{0.118f, 0.122f, 0.141f, 0.93f};
constexpr Color CurrentBorder{0.91f, 0.776f, 0.039f, 1};
constexpr Color DividerColor{0.88f, 0.88f, 0.89f, 1};
constexpr Color LineColor{0.9f, 0.9f, 0.9f, 1};
constexpr Color PillColor{0.15f, 0.15f, 0.17f, 1};

const char* ElementIcon(PlayerElementType type)
{
    switch (type) {
    case PlayerElementType::Tooltip: return "\uF27A";
    case PlayerElementType::Button: return "\uF068";
    case PlayerElementType::Hotspot: return "\uF192";
    case PlayerElementType::Direction: return "\uF124";
    case PlayerElementType::Timer: return "\uF017";
    case PlayerElementType::Transition: return "\uF01E";
    case PlayerElementType::IconButton: return "\uF111";
    // Shares the return after the switch, which also serves a value outside the enum. With no
    // default label, a compiler can warn when a new enumerator has no case.
    case PlayerElementType::Audio: break;
    }
    return "\uF068";
}

} // namespace

SceneGraphOverlay::SceneGraphOverlay(PlayerController& playerController,
                                     std::shared_ptr<const PlaybackScenario> scenario,
                                     std::optional<std::string> currentSceneId, Engine::Node* vrSphereRoot,
                                     float vrSphereRadius, std::optional<PanelSettings> vrPanelSettings)
    : _playerController(playerController),
      _scenario(std::move(scenario)),
      _nodes(SceneGraphData::BuildGraph(*_scenario)),
      _startSceneId(_scenario->StartSceneId),
      _currentSceneId(std::move(currentSceneId))
{
    // Both are needed for VR; with only one of them the overlay is built flat. It is set before
    // BuildDocument, which branches on it.
    _isVR = vrSphereRoot && vrPanelSettings;
    BuildDocument(vrSphereRoot, vrSphereRadius, std::move(vrPanelSettings));
    BuildGraph();
    BuildUI();
    CenterOnStart();
}

void SceneGraphOverlay::BuildDocument(Engine::Node* vrSphereRoot, float vrSphereRadius,
                                      std::optional<PanelSettings> settings)
{
    if (_isVR) {
        _zoom = VRInitialZoom;
        auto& pivot = Engine::Node::Create("_SceneGraphPivot", vrSphereRoot);
        const auto* camera = Engine::Camera::Main();
        // Takes only the camera's turn about the vertical axis, so the panel opens where the
        // viewer faces yet stands upright when the head is tilted. Without a main camera the turn
        // is 0.
        pivot.SetRotation(Engine::Euler(0, camera ? Engine::EulerAngles(camera->GetNode().Rotation()).y : 0));
        _vrPivot = pivot;
        settings->WorldSize = DocumentSize;
        _document.emplace("SceneGraphOverlay", *settings, OverlayOrder::SceneGraph, &pivot);
        // The document hangs under the turned pivot, so an offset along z alone puts it in the
        // direction of view. With a radius of 10 it stands at 9.7, just inside the sphere.
        _document->GetNode()->SetLocalPosition({0, 0, vrSphereRadius - GapToSphere});
        const auto root = _document->Root();
        root->Style().SetSize(DocumentSize.x, DocumentSize.y);
        XR::VRCursor::Attach(root);
    } else {
        _document.emplace("SceneGraphOverlay", OverlayDocument::FlatSettings(), OverlayOrder::SceneGraph);
        const auto root = _document->Root();
        root->Style().SetPosition(Positioning::Absolute).SetInset(0);
        root->Add()
            .WithName("scene-graph-backdrop")
            .Unpickable()
            ->Style()
            .SetPosition(Positioning::Absolute)
            .SetInset(0)
            .SetBackgroundColor({0, 0, 0, 0.5f});
    }

    _root = _document->Root()->Add().WithName("scene-graph").WithClass("scene-graph");
    // The keys stay on the map while it covers the scene, and Escape closes it.
    _root->SetFocusScope(true);
    // Starts transparent and slightly small. The first geometry event below sets the final values,
    // and these transitions turn that change into the entrance.
    _root->Style()
        .SetPosition(Positioning::Absolute)
        .SetLeft(SideInset)
        .SetRight(SideInset)
        .SetTop(8)
        .SetBottom(8)
        .SetBorderRadius(8)
        .SetBackgroundColor(PanelColor)
        .SetOverflow(Overflow::Hidden)
        .SetOpacity(0)
        .SetScale(0.92f)
        .SetTransitions({{Property::Opacity, 250ms, Easing::EaseOut}, {Property::Scale, 350ms, Easing::EaseOutBack}});
    // Only the first event gets past the flag. The inset set in here changes the panel's geometry
    // again, and that must not run this a second time.
    _root->On<GeometryChangedEvent>([this, first = true]() mutable {
        if (!std::exchange(first, false))
            return;
        _root->Style().SetOpacity(1).SetScale(1);
        const auto* panel = _root->GetPanel();
        const float safeLeft = _isVR ? 0 : Engine::Screen::Current().SafeArea().X;
        if (panel && safeLeft > 0) {
            // The safe area is in screen pixels and is divided into panel units. With 88 pixels at
            // a scale of 2 the inset is 44 + 8 = 52; with 20 it would be 18, so 30 stays. Both
            // sides get the same value, which keeps the panel centred.
            const float inset = std::max(SideInset, safeLeft / panel->PixelScale() + 8);
            _root->Style().SetLeft(inset).SetRight(inset);
        }
    });
    _document->AddStyleSheet("scene-graph");
}

void SceneGraphOverlay::BuildGraph()
{
    // Placing the cards also writes their heights into _nodes, which CreateNodeCard, ExitY and
    // CenterOnScene read, so this has to come before BuildUI.
    _placement = PlaceCards(_nodes, _detailedView);
}

void SceneGraphOverlay::BuildUI()
{
    _canvas = _root->Add().WithName("graph-canvas").Unpickable();
    _canvas->SetKeyList(true);
    _canvas->Style().SetPosition(Positioning::Absolute).SetLeft(0).SetTop(0);
    // Pan, centring and taps all reckon from the canvas's top-left corner. Scaling about the
    // middle of the element would shift every card away from where TryTapNode looks for it.
    _canvas->Style().Parse("transform-origin: 0px 0px");

    const Vec2 extent = Extent(_nodes, _placement);
    _edgeLayer = _canvas->Add().WithName("edge-layer").Unpickable();
    // Leaves 500 beyond the cards and is at least 3000 each way: an extent of 2800 gives 3300, one
    // of 1000 gives 3000.
    _edgeLayer->Style()
        .SetPosition(Positioning::Absolute)
        .SetLeft(0)
        .SetTop(0)
        .SetSize(std::max(extent.x + 500, 3000.0f), std::max(extent.y + 500, 3000.0f));
    // Order of adding is order of stacking. The curves go in first and lie under the cards; the
    // catcher comes after the canvas and covers it; the buttons come after the catcher, so that it
    // does not take their presses.
    AddEdgeTiles();

    for (const auto& node : _nodes.Nodes())
        CreateNodeCard(node);

    _inputCatcher = _root->Add().WithName("input-catcher");
    _inputCatcher->Style().SetPosition(Positioning::Absolute).SetInset(0);
    ListenToPointer();

    const auto close =
        _root->Add<Label>(TestIcons::Close).WithName("scene-graph-close").WithClass("scene-graph__close-btn");
    OnTap(close, [this] { OnClosed.Raise(); });
    close->SetCancelControl(true);

    // On a backdrop of its own, so that a card passing underneath does not show between the buttons.
    const auto row = _root->Add().WithName("scene-graph-nav").WithClass("scene-graph__nav");
    row->Style()
        .SetPosition(Positioning::Absolute)
        .SetRight(16)
        .SetBottom(16)
        .SetFlexDirection(FlexDirection::Row)
        .SetAlignItems(Align::Center);
    // The factor applies to the zoom at the moment of the press. One step out and one in give 0.7
    // * 1.4 = 0.98 of the zoom before, not quite the same.
    CreateNavButton(row, TestIcons::ZoomOut, 0, [this] { AnimateZoom(_zoom * 0.7f); });
    CreateNavButton(row, TestIcons::ZoomIn, 8, [this] { AnimateZoom(_zoom * 1.4f); });
    CreateNavButton(row, TestIcons::Home, 16,
                    [this] { CenterOnScene(_startSceneId, _root->Width(), _root->Height(), true); });
    // Reads the scene and the panel's size when pressed, so a later UpdateCurrentScene or a resize
    // is taken into account.
    CreateNavButton(row, TestIcons::Current, 8,
                    [this] { CenterOnScene(_currentSceneId, _root->Width(), _root->Height(), true); });
}

void SceneGraphOverlay::AddEdgeTiles()
{
    // The curves of each card on a tile of their own: a tile that lies out of view is neither meshed nor drawn, and
    // only those that cross the panel's edge are cut to it. A pan moves them all and redraws none.
    _curves = TraceEdges(_nodes, _placement);
    // Takes runs of neighbouring curves with the same source, so TraceEdges has to keep a card's
    // curves together. Sources A, A, B give the tiles [0, 2) and [2, 3). The first curve always
    // matches itself, so a run is never empty and the loop moves on.
    for (auto first = _curves.begin(); first != _curves.end();) {
        const auto last =
            std::find_if(first, _curves.end(), [&](const Curve& curve) { return curve.SourceId != first->SourceId; });
        // Points into _curves without a copy. The vector must not grow or be replaced while a tile
        // that draws from it is alive.
        const std::span<const Curve> curves(first, last);
        const Rect box = Bounds(curves);
        const auto tile = _edgeLayer->Add().WithName("edges-" + first->SourceId).Unpickable();
        tile->Style()
            .SetPosition(Positioning::Absolute)
            .SetLeft(box.X)
            .SetTop(box.Y)
            .SetSize(box.Width, box.Height)
            .SetOverflow(Overflow::Hidden);
        // Curves are in canvas coordinates but a tile paints from its own corner, hence the
        // origin. For a box at (300, 100), the canvas point (340, 120) is painted at (40, 20).
        tile->AddDrawing([curves, origin = box.Position()](Painter& painter) { DrawEdges(painter, curves, origin); });
        first = last;
    }
}

void SceneGraphOverlay::CreateNavButton(const Ref<>& row, const char* glyph, float marginLeft,
                                        std::function<void()> action)
{
    const auto button = row->Add().WithClass("scene-graph__nav-btn");
    button->Style().SetMarginLeft(marginLeft);
    Text(button, glyph, "scene-graph__nav-btn-icon");
    OnTap(button, std::move(action));
}

void SceneGraphOverlay::CreateNodeCard(const Node& node)
{
    // A scene without a position gets neither a card nor ending pills.
    const auto found = _placement.Positions.find(node.Id);
    if (found == _placement.Positions.end())
        return;
    const Vec2 position = found->second;
    // Unpickable, so that a press on a card can also begin a drag of the map; the catcher tells
    // the two apart when the pointer is released.
    const auto card = _canvas->Add().WithName("node-" + node.Id).WithClass("scene-graph__node").Unpickable();
    card->Style()
        .SetPosition(Positioning::Absolute)
        .SetLeft(position.x)
        .SetTop(position.y)
        .SetSize(NodeWidth(), node.Height)
        .SetBackgroundColor({1, 1, 1, 1})
        .SetBorderRadius(8);
    // Without a current scene the comparison is false for each card. The border is set only while
    // building, so UpdateCurrentScene does not move it to another card.
    if (_currentSceneId == node.Id)
        card->Style().SetBorderWidth(2).SetBorderColor(CurrentBorder);
    _detailedView ? BuildDetailedCard(card, node) : BuildCompactCard(card, node);
    AddExitDots(card, node);
    // The keys reach the scenes as a tap does: Tab and the arrows go from card to card, the map keeps the one they
    // reach in view, and Enter goes to its scene.
    OnTap(card, [this, id = node.Id] { JumpToScene(id); });
    // The id is copied into the handlers because the node lives in _nodes, which
    // ToggleDetailedView replaces.
    card->On<FocusInEvent>([this, id = node.Id] {
        if (_root)
            CenterOnScene(id, _root->Width(), _root->Height(), true);
    });

    // An edge without a target leads to an ending. ExitY gives the pill the height at which that
    // edge leaves the card.
    for (std::size_t i = 0; i < node.Edges.size(); ++i)
        if (!node.Edges[i].TargetId)
            CreateEndingPill(position.x + NodeWidth() + EndingPillGap, ExitY(_placement, node, i));
}

void SceneGraphOverlay::AddExitDots(const Ref<>& card, const Node& node)
{
    if (node.Edges.empty())
        return;
    if (_detailedView) {
        for (const auto& edge : node.Edges) {
            const auto dot = card->Add().Unpickable();
            // The negative right offset centres the dot on the card's edge. The 58 is the top of
            // the first row, 50, plus half a row, 13, less half a dot, 5. For element 2 the top is
            // 2 * 27 + 58 = 112, so the dot's middle is at 117, as is that of the row from 104 to
            // 130.
            dot->Style()
                .SetPosition(Positioning::Absolute)
                .SetRight(-DotSize / 2)
                .SetTop(DetailedElementStride * static_cast<float>(edge.ElementIndex) + 58)
                .SetSize(DotSize, DotSize)
                .SetBorderRadius(DotSize / 2)
                .SetBackgroundColor(edge.Color);
        }
        return;
    }
    // at() throws for an id it does not hold. Dots are kept only for cards with edges, and the
    // return for an empty list at the top keeps the others away from here.
    const auto dots = _placement.Dots.at(node.Id);
    const auto column = card->Add().Unpickable();
    // Spans the card's full height and centres the dots in it. Three dots of 10 with a gap of 4
    // take 42 of a height of 60, which leaves 9 above and 9 below.
    column->Style()
        .SetPosition(Positioning::Absolute)
        .SetRight(-dots.Size / 2)
        .SetTop(0)
        .SetBottom(0)
        .SetAlignItems(Align::Center)
        .SetJustifyContent(Justify::Center)
        .SetOverflow(Overflow::Hidden);
    for (const auto& edge : node.Edges) {
        const auto dot = column->Add().Unpickable();
        // Without the ban on shrinking, a full column would squash the dots into ovals. Half the
        // gap on each side adds up to one whole gap between neighbours.
        dot->Style()
            .SetSize(dots.Size, dots.Size)
            .SetFlexShrink(0)
            .SetBorderRadius(dots.Size / 2)
            .SetBackgroundColor(edge.Color)
            .SetMarginTop(dots.Gap / 2)
            .SetMarginBottom(dots.Gap / 2);
    }
}

void SceneGraphOverlay::CreateEndingPill(float x, float y)
{
    const auto pill = _canvas->Add().WithClass("scene-graph__ending").Unpickable();
    // The caller's x is where the stub begins, so the pill starts one stub further on: a card at
    // 60 that is 280 wide passes 350, and the pill stands at 380. Taking half its height of 21
    // from y centres it on the line.
    pill->Style()
        .SetPosition(Positioning::Absolute)
        .SetLeft(x + EndingStub)
        .SetTop(y - 10.5f)
        .SetSize(75, 21)
        .SetBackgroundColor(PillColor)
        .SetBorderRadius(10.5f)
        .SetFlexDirection(FlexDirection::Row)
        .SetAlignItems(Align::Center)
        .SetJustifyContent(Justify::Center);
    Text(pill, TestIcons::Ending, "scene-graph__ending-icon");
    Text(pill, "Ending", "scene-graph__ending-label");
}

void SceneGraphOverlay::BuildCompactCard(const Ref<>& card, const Node& node)
{
    card->Style()
        .SetFlexDirection(FlexDirection::Row)
        .SetAlignItems(Align::Center)
        .SetPaddingLeft(12)
        .SetPaddingRight(8);
    // Only the title gives way: a long name is cut with an ellipsis, so the icon and the number
    // keep their room.
    Text(card, node.Name, "scene-graph__node-title")
        .WithStyle("flex-grow: 1; flex-shrink: 1; white-space: nowrap; "
                   "text-overflow: ellipsis; overflow: hidden");
    if (node.IsStart)
        Text(card, TestIcons::Home, "scene-graph__home-icon");
    Text(card, std::to_string(node.Number), "scene-graph__number-badge");
}

void SceneGraphOverlay::BuildDetailedCard(const Ref<>& card, const Node& node)
{
    // The top padding of 10, the header's least height of 39 and the divider of 1 add up to
    // DetailedElementsBase, 50. AddExitDots counts on that sum, so a change to one of them must be
    // carried over there and to the layout constants.
    card->Style()
        .SetFlexDirection(FlexDirection::Column)
        .SetPaddingLeft(14)
        .SetPaddingRight(12)
        .SetPaddingTop(10)
        .SetPaddingBottom(8)
        .SetOverflow(Overflow::Hidden);
    const auto header = card->Add().Unpickable();
    header.WithStyle("flex-direction: row; align-items: center; padding-bottom: 8px; min-height: 39px; "
                     "flex-shrink: 0");
    Text(header, node.Name, "scene-graph__node-title")
        .WithStyle("flex-grow: 1; flex-shrink: 1; overflow: hidden; margin-right: 8px; line-clamp: 2");
    if (node.IsStart)
        Text(header, TestIcons::Home, "scene-graph__home-icon")->Style().SetFlexShrink(0);
    Text(header, std::to_string(node.Number), "scene-graph__number-badge")->Style().SetFlexShrink(0);
    const auto divider = card->Add().Unpickable();
    divider->Style().SetHeight(1).SetFlexShrink(0).SetBackgroundColor(DividerColor).SetMarginLeft(2).SetMarginRight(2);

    for (std::size_t i = 0; i < node.Elements.size(); ++i) {
        const auto& element = node.Elements[i];
        // A separator goes before each row but the first, which makes a stride of 26 + 1 = 27, the
        // DetailedElementStride that the dots use. Three rows take 3 * 26 + 2 = 80.
        if (i > 0) {
            const auto line = card->Add().Unpickable();
            line->Style().SetHeight(1).SetFlexShrink(0).SetBackgroundColor(LineColor).SetMarginLeft(2).SetMarginRight(
                2);
        }
        const auto row = card->Add().Unpickable();
        row->Style()
            .SetHeight(DetailedElementRow)
            .SetFlexShrink(0)
            .SetFlexDirection(FlexDirection::Row)
            .SetAlignItems(Align::Center);
        // The icon borrows the class of the home icon, and the inline style then overrides its
        // size, colours and spacing.
        Text(row, ElementIcon(element.Type), "scene-graph__home-icon scene-graph__element-icon")
            .WithStyle("font-size: 10px; color: rgb(140, 143, 153); background-color: rgba(0, 0, 0, 0); width: 14px; "
                       "margin-right: 6px; flex-shrink: 0; text-align: center; vertical-align: middle; padding: 0; "
                       "border-radius: 0");
        Text(row, element.Text, "scene-graph__node-title scene-graph__element-text")
            .WithStyle("font-size: 11px; color: rgb(64, 66, 74); flex-grow: 1; flex-shrink: 1; overflow: hidden; "
                       "white-space: nowrap; text-overflow: ellipsis");
        // Neither a missing nor an empty letter gets a badge; the text, which grows, takes up that
        // room.
        if (element.Letter && !element.Letter->empty()) {
            const auto badge = row->Add().Unpickable();
            badge.WithStyle("width: 20px; height: 18px; border-radius: 4px; background-color: rgb(237, 237, 240); "
                            "margin-left: 8px; margin-right: 8px; align-items: center; justify-content: center; "
                            "flex-shrink: 0");
            Text(badge, *element.Letter, "scene-graph__node-title scene-graph__element-letter")
                .WithStyle("font-size: 9px; color: rgb(115, 117, 128); text-align: center; margin: 0; "
                           "padding-top: 0; padding-bottom: 0");
        }
    }
}

void SceneGraphOverlay::ToggleDetailedView()
{
    const auto remembered = _currentSceneId;
    _detailedView = !_detailedView;
    // Clears the canvas, the catcher and the buttons but keeps _root, with its focus scope and
    // geometry handlers. The old tiles go before AddEdgeTiles replaces the curves they draw from.
    for (const auto& child : _root->Children())
        child->Destroy();
    _nodes = SceneGraphData::BuildGraph(*_scenario);
    BuildGraph();
    BuildUI();
    // The centring waits for the next tick. Until then the call below gives the new canvas, which
    // has no transform yet, the pan and zoom of the old one.
    _root->NextTick([this, remembered] { CenterOnScene(remembered, _root->Width(), _root->Height(), true); });
    ApplyTransform();
}

void SceneGraphOverlay::FadeOutAndDispose()
{
    // Only the first call starts the fade; the flag is never cleared, so repeated calls do
    // nothing.
    if (std::exchange(_closing, true))
        return;
    // There is no panel left to fade once Dispose has run.
    if (!_root)
        return Dispose();
    _root->Style()
        .SetTransitions({{Property::Opacity, 150ms, Easing::EaseIn}, {Property::Scale, 150ms, Easing::EaseIn}})
        .SetOpacity(0)
        .SetScale(0.95f);
    // Waits 10 ms longer than the 150 ms transitions, so the panel has faded before it goes.
    _root->After(160ms, [this] { Dispose(); });
}

void SceneGraphOverlay::Dispose()
{
    // The destructor, the end of the fade and the owner can each get here. Everything is tested or
    // reset along the way, so a second call finds nothing left to do.
    _vrPanPolling.Cancel();
    if (_document)
        _document->Dispose();
    _document.reset();
    // Goes after the document, whose node hangs under this pivot. In flat mode it was never set.
    if (_vrPivot)
        _vrPivot->Destroy();
    _vrPivot = nullptr;
    // The null references make ApplyTransform, AnimatePan and AnimateZoom return early if they are
    // called after this.
    _root = _canvas = _edgeLayer = _inputCatcher = nullptr;
}

} // namespace ViviruZI::Player::TestMode
