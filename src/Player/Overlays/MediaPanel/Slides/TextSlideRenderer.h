#pragma once

#include "Player/Overlays/MediaPanel/Slides/ISlideRenderer.h"

namespace ViviruZI::Player::MediaPanel {

/// A title and a text, which scroll when the card cannot hold them.
class TextSlideRenderer : public ISlideRenderer {
public:
    Toolkit::Ref<> Root() const override { return _root; }
    void Build(const PlaybackSlide& slide) override;

private:
    Toolkit::Owned<> _root;
};

} // namespace ViviruZI::Player::MediaPanel
