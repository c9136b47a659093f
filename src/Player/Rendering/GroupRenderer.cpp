/*
 * Builds one group's elements by its layout, measures the result and keeps the pivot element on
 * the panel's centre. CreateElement fills the list of renderers and the list of visuals together,
 * so an index means the same element in both. The constructor depends on its order: elements,
 * geometry handler, forced layout, measuring, and hiding last, because CentreOnPivot does nothing
 * while the group is not displayed.
 */
#include "Player/Rendering/GroupRenderer.h"

#include "Player/Rendering/ElementSizes.h"
#include "Player/Rendering/Elements/ButtonRenderer.h"
#include "Player/Rendering/Elements/DirectionRenderer.h"
#include "Player/Rendering/Elements/HotspotRenderer.h"
#include "Player/Rendering/Elements/IconButtonRenderer.h"
#include "Player/Rendering/Elements/TooltipRenderer.h"
#include "Toolkit/Panels/Panel.h"
#include "XR/Cursor/VRCursor.h"

namespace ViviruZI::Player {
namespace {

using namespace Toolkit;

constexpr float Gap = 8;
constexpr float MarkerGap = 16;
constexpr float DimmedOpacity = 0.15f;
constexpr float FaintestShown = 0.01f;

Vec2 NominalSize(const PlaybackElement& element, const RenderContext& context)
{
    return GetPlaceholderSize(element, PixelScale(context.Projection));
}

// Null for timers, transitions and a sound without a width. CreateElement then puts an empty
// element in their place.
std::unique_ptr<IElementRenderer> MakeRenderer(const std::shared_ptr<const PlaybackElement>& element,
                                               const RenderContext& context, bool hasGazeArrow)
{
    const Vec2 size = NominalSize(*element, context);
    switch (element->Type) {
    case PlayerElementType::Tooltip: return std::make_unique<TooltipRenderer>(element, size.x, context);
    case PlayerElementType::Button: return std::make_unique<ButtonRenderer>(element, size.x, context, hasGazeArrow);
    case PlayerElementType::Hotspot: return std::make_unique<HotspotRenderer>(element, size, context);
    case PlayerElementType::Direction: return std::make_unique<DirectionRenderer>(element, context);
    case PlayerElementType::IconButton: return std::make_unique<IconButtonRenderer>(element, context);
    case PlayerElementType::Audio: return size.x > 0 ? std::make_unique<AudioIconRenderer>(element, context) : nullptr;
    case PlayerElementType::Timer:
    case PlayerElementType::Transition: break;
    }
    return nullptr;
}

} // namespace

// The later initializers read _group, since the parameter has been moved from, and so need it to
// be declared first.
GroupRenderer::GroupRenderer(std::shared_ptr<const PlaybackGroup> group, const PivotConfigAsset& pivots,
                             const RenderContext& context, const Ref<>& container)
    : _group(std::move(group)),
      _pivotElementIndex(PivotCalculator::FindPivotElementIndex(_group->Elements, pivots)),
      _root(container->Add().WithName("group-" + _group->GroupId).WithClass("player-group").Unpickable())
{
    if (_group->Elements.empty())
        return;
    // The entry is copied, so the group needs no access to the rules after construction.
    if (const auto* entry = pivots.GetEntry(_group->Elements[_pivotElementIndex].Type))
        _pivotEntry = *entry;
    switch (_group->Layout) {
    case LayoutType::Single: CreateElement(_group->Elements.front(), _root, context); break;
    case LayoutType::Stacked: BuildStack(context); break;
    case LayoutType::MultipleChoice: BuildMultipleChoice(context); break;
    }

    _root->On<GeometryChangedEvent>([this] { CentreOnPivot(); });
    if (auto* panel = _root->GetPanel())
        panel->UpdateLayout();
    _contentSize = {_root->Width(), _root->Height()};
    // A turned hotspot reaches out of its box, and the gaze finds nothing outside the panel.
    for (const auto& visual : _elementVisuals)
        _contentSize = glm::max(_contentSize, visual->PanelBounds().Size());
    SetOpacity(0);
}

GroupRenderer::~GroupRenderer() = default;

// Null for an index past the end as well. In the Single layout only index 0 can give a renderer.
IElementRenderer* GroupRenderer::ElementRenderer(std::size_t index) const
{
    return index < _elementRenderers.size() ? _elementRenderers[index].get() : nullptr;
}

void GroupRenderer::SetOpacity(float alpha)
{
    _lastAlpha = alpha;
    // The test takes the alpha before dimming: a dimmed group at 0.05 gets an opacity of 0.0075
    // and is still displayed.
    _root->SetDisplayed(alpha > FaintestShown);
    _root->Style().SetOpacity(_isDimmed ? alpha * DimmedOpacity : alpha);
}

void GroupRenderer::SetDimmed(bool dimmed)
{
    _isDimmed = dimmed;
    // Dimming hides the group at once and leaves _lastAlpha alone. The next SetOpacity shows it
    // again at 0.15 of its alpha.
    if (dimmed)
        _root->SetDisplayed(false);
    else
        SetOpacity(_lastAlpha);
}

void GroupRenderer::BuildStack(const RenderContext& context)
{
    float buttonWidth = 0;
    // The widest button is found first, because a tooltip may come before the buttons it has to
    // match. Without buttons the minimum stays 0.
    for (const auto& element : _group->Elements)
        if (element.Type == PlayerElementType::Button)
            buttonWidth = std::max(buttonWidth, NominalSize(element, context).x);

    _root->Style().SetAlignItems(Align::Center);
    for (const auto& element : _group->Elements) {
        auto& style = CreateElement(element, _root, context)->Style();
        const bool isMarker =
            element.Type == PlayerElementType::Hotspot || element.Type == PlayerElementType::Direction;
        // The element has just been added to the list, so the first one sees a size of 1 and gets
        // no margin.
        if (_elementVisuals.size() > 1)
            style.SetMarginTop(isMarker ? MarkerGap : Gap);
        if (element.Type == PlayerElementType::Tooltip)
            style.SetMinWidth(buttonWidth);
    }
}

void GroupRenderer::BuildMultipleChoice(const RenderContext& context)
{
    // The constructor turns empty groups away, so front() and subspan(1) are valid. A question
    // alone leaves the holder of the answers empty.
    const auto& question = _group->Elements.front();
    _root->Style().SetFlexDirection(FlexDirection::Row).SetAlignItems(Align::FlexEnd);
    CreateElement(question, _root, context);

    const auto answers = _root->Add().WithName("multiple-choice-buttons").Unpickable();
    for (const auto& answer : std::span(_group->Elements).subspan(1))
        CreateElement(answer, answers, context, context.MpcGazeArrows);
    if (context.Projection == SceneProjection::Sphere) {
        // The answers stand beside the question, so they are turned towards the viewer.
        answers.WithClass("tilt-region-y")->Style().SetRotate(IsWide(question) ? -32 : -20, Engine::Axis::Up);
        XR::VRCursor::AttachTiltedRegion(answers);
    }
}

Ref<> GroupRenderer::CreateElement(const PlaybackElement& element, const Ref<>& parent, const RenderContext& context,
                                   bool hasGazeArrow)
{
    // The pointer aims at one element but shares ownership of the whole group, so the element has
    // to be part of _group. A null renderer is stored too, to keep both lists in step.
    const auto& renderer = _elementRenderers.emplace_back(
        MakeRenderer(std::shared_ptr<const PlaybackElement>(_group, &element), context, hasGazeArrow));
    const auto visual = renderer ? renderer->Root() : Make().WithName("element-" + element.Id).Unpickable();
    return _elementVisuals.emplace_back(parent->Add(visual));
}

void GroupRenderer::CentreOnPivot()
{
    if (!_root->IsDisplayed())
        return;
    const Vec2 size(_root->Width(), _root->Height());
    Vec2 offset(0);
    // In the Single layout the pivot's index can lie past the only visual. The offset then stays 0
    // and the group is centred as a whole: 400 by 200 shifts by (-200, -100).
    if (_pivotElementIndex < _elementVisuals.size()) {
        const auto& pivot = _elementVisuals[_pivotElementIndex];
        auto box = pivot->Layout();
        // A layout position counts from the parent, so the holders in between are added up: an
        // answer at Y 40 in a holder at Y 10 lies at Y 50 in the group.
        for (auto holder = pivot->Parent(); holder != _root; holder = holder->Parent()) {
            box.X += holder->Layout().X;
            box.Y += holder->Layout().Y;
        }
        offset = PivotCalculator::ComputeTranslateOffset(size, box, _pivotEntry ? &*_pivotEntry : nullptr);
    }
    // From the panel's centre, where the style sheet puts the group's corner.
    const Vec2 shift = offset - size / 2.0f;
    _root->Style().SetTranslate(shift.x, shift.y);
}

} // namespace ViviruZI::Player
