/*
 * Builds a scroll view with a title above a description; a missing one adds no label, so a slide
 * without either is an empty scroll view.
 */
#include "Player/Overlays/MediaPanel/Slides/TextSlideRenderer.h"

#include "Player/Overlays/MediaPanel/Slides/SlideParts.h"

namespace ViviruZI::Player::MediaPanel {

void TextSlideRenderer::Build(const PlaybackSlide& slide)
{
    _root = Toolkit::Make<Toolkit::ScrollView>().WithClass("media-panel__slide-text");
    SlideParts::AddText(_root, "media-panel__slide-title", slide.Title);
    SlideParts::AddText(_root, "media-panel__slide-description", slide.Description);
}

} // namespace ViviruZI::Player::MediaPanel
