#pragma once

#include "Player/Rendering/Elements/ElementRenderer.h"

namespace ViviruZI::Player {

/// A clickable area over the scene: an ellipse, a traced polygon, or the opaque part of a picture.
class HotspotRenderer : public ElementRenderer {
public:
    HotspotRenderer(std::shared_ptr<const PlaybackElement> element, Engine::Vec2 size, const RenderContext& context);

    void UpdateState(bool isVisible, bool isInteractable) override;

private:
    bool _revealed = true;
    bool _revealScheduled = false;
};

} // namespace ViviruZI::Player
