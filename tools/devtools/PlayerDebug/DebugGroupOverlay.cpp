/*
 * Draws debug marks for one playback group over the player's panel: a box round its bounds,
 * crosshair lines through its pivot, a dot and a line of text. The constructor builds the parts,
 * colours them by layout and listens for geometry changes of the renderer's root, each of which
 * places the box, text and crosshair again. The Show methods switch single parts, while
 * `UpdatePositions` switches the container as a whole, so the two do not disturb each other.
 */
#include "DebugGroupOverlay.h"

#include "Toolkit/Toolkit.h"

namespace ViviruZI::DevTools {

namespace {

using namespace Toolkit;

constexpr float CrosshairReach = 8;
constexpr float InfoHeight = 14;

Color ColorOf(LayoutType layout)
{
    switch (layout) {
    case LayoutType::Single: return {0.3f, 0.5f, 1, 0.7f};
    case LayoutType::Stacked: return {0.3f, 0.9f, 0.3f, 0.7f};
    case LayoutType::MultipleChoice: return {1, 0.6f, 0.2f, 0.7f};
    }
    // Reached only by a value outside the enum's listed layouts.
    return Engine::Colors::White;
}

} // namespace

DebugGroupOverlay::DebugGroupOverlay(const Player::GroupRenderer& renderer, const Ref<>& panelRoot,
                                     const Player::PivotConfigAsset& pivots)
    : _renderer(renderer),
      _pivots(pivots),
      _container(panelRoot->Add().WithClass("debug-overlay").Unpickable()),
      _boundingBox(AddPart("debug-overlay__box")),
      _pivotCrosshairH(AddPart("debug-overlay__pivot-across")),
      _pivotCrosshairV(AddPart("debug-overlay__pivot-down")),
      _anchorDot(AddPart("debug-overlay__anchor"))
{
    const PlaybackGroup& group = renderer.Group();
    const auto info = fmt::format("{} | {} | pivot: {}", group.GroupId, group.Layout,
                                  group.Elements[renderer.PivotElementIndex()].Type);
    // Escaped, since group ids are free text and could contain markup.
    _infoLabel = _container->Add<Label>(EscapeRichText(info)).WithClass("debug-overlay__info").Unpickable();

    _container->AddStyleSheet(StyleSheet::Load("styles/devtools/player-debug.css"));
    _container->Style().SetVariable("--layout-color", ColorOf(group.Layout));
    // `_geometry` is the last member and so is destroyed first, before the elements that its
    // callback moves.
    _geometry = renderer.Root()->Listen<GeometryChangedEvent>([this] { UpdatePositions(); });
    UpdatePositions();
}

void DebugGroupOverlay::ShowBoundingBox(bool shown)
{
    _boundingBox->SetDisplayed(shown);
}

void DebugGroupOverlay::ShowPivot(bool shown)
{
    _pivotCrosshairH->SetDisplayed(shown);
    _pivotCrosshairV->SetDisplayed(shown);
}

void DebugGroupOverlay::ShowAnchorDot(bool shown)
{
    _anchorDot->SetDisplayed(shown);
}

void DebugGroupOverlay::ShowInfo(bool shown)
{
    _infoLabel->SetDisplayed(shown);
}

void DebugGroupOverlay::UpdatePositions()
{
    // A group that has yet to fade in has no box.
    _container->SetDisplayed(_renderer.Root()->IsDisplayed());
    if (!_renderer.Root()->IsDisplayed())
        return;

    const Rect box = _renderer.Root()->PanelBounds();
    _boundingBox->Style().SetLeft(box.X).SetTop(box.Y).SetSize(box.Width, box.Height);
    _infoLabel->Style().SetLeft(box.X).SetTop(box.Y - InfoHeight);
    // `PivotPoint` indexes the visuals unchecked, so this test has to stay ahead of it. The box
    // and the text are already placed by then.
    if (_renderer.PivotElementIndex() >= _renderer.ElementVisuals().size())
        return;
    const Vec2 pivot = PivotPoint();
    // Each line starts 8 units before the pivot: for a pivot at x = 150 the horizontal one starts
    // at 142.
    _pivotCrosshairH->Style().SetLeft(pivot.x - CrosshairReach).SetTop(pivot.y);
    _pivotCrosshairV->Style().SetLeft(pivot.x).SetTop(pivot.y - CrosshairReach);
}

Ref<> DebugGroupOverlay::AddPart(std::string_view className)
{
    return _container->Add().WithClass(className).Unpickable();
}

Vec2 DebugGroupOverlay::PivotPoint() const
{
    const std::size_t index = _renderer.PivotElementIndex();
    const auto& visual = _renderer.ElementVisuals()[index];
    const auto* entry = _pivots.GetEntry(_renderer.Group().Elements[index].Type);
    const Vec2 size = visual->Layout().Size();
    // Without a rule for the element's type the pivot is its centre: a visual of 200 by 60 gives
    // (100, 30), which is then converted to panel coordinates.
    return visual->LocalToPanel(entry ? entry->PointIn(size) : size / 2.0f);
}

} // namespace ViviruZI::DevTools
