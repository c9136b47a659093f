/*
 * Builds a button as one clickable face, or as a row of a static face and a separate arrow when
 * there is a gaze arrow. The face shows a document icon if it opens the media panel, else the
 * element's text.
 */
#include "Player/Rendering/Elements/ButtonRenderer.h"

#include "Toolkit/Text/Icons.h"

namespace ViviruZI::Player {

using namespace Toolkit;

// The base gets a copy of `element`, since the body still reads its action and id.
ButtonRenderer::ButtonRenderer(std::shared_ptr<const PlaybackElement> element, float width,
                               const RenderContext& context, bool hasGazeArrow)
    : ElementRenderer(element, "button")
{
    const auto face =
        Tint(hasGazeArrow ? _root->Add().WithClass("player-button-static") : _root.WithClass("player-button"), context);
    // The width goes to the face alone, and the arrow stands beside it.
    face->Style().SetWidth(width);
    if (element->Action.Type == ElementActionType::OpenMediaPanel)
        face->Add<Label>(Icons::Document).WithClass("player-button__icon");
    else
        face->Add<Label>(Text()).WithClass("player-button__label");
    if (!hasGazeArrow) {
        ActivateOnClick(face);
        return;
    }

    _root->Style().SetFlexDirection(FlexDirection::Row).SetAlignItems(Align::FlexStart);
    const auto arrow =
        Tint(_root->Add().WithName("button-arrow-" + element->Id).WithClass("player-button-arrow"), context);
    arrow->Add<Label>(Icons::ArrowRight).WithClass("player-button__icon");
    ActivateOnClick(arrow);
}

} // namespace ViviruZI::Player
