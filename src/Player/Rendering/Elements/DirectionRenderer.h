#pragma once

#include "Player/Rendering/Elements/ElementRenderer.h"

namespace ViviruZI::Player {

/// An arrow that lies on the floor and points away from the viewer.
class DirectionRenderer : public ElementRenderer {
public:
    static constexpr float ShadowDarken = 0.75f;

    DirectionRenderer(std::shared_ptr<const PlaybackElement> element, const RenderContext& context);
};

} // namespace ViviruZI::Player
