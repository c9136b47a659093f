#pragma once

#include "Player/Rendering/Elements/ElementRenderer.h"

namespace ViviruZI::Player {

class ButtonRenderer : public ElementRenderer {
public:
    /// With a gaze arrow, only the arrow can be clicked.
    ButtonRenderer(std::shared_ptr<const PlaybackElement> element, float width, const RenderContext& context,
                   bool hasGazeArrow);
};

} // namespace ViviruZI::Player
