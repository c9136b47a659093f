/*
 * Maps a slide's type to its renderer and hands over just those parts of the context that the
 * renderer takes.
 */
#include "Player/Overlays/MediaPanel/Slides/ISlideRenderer.h"

#include "Player/Overlays/MediaPanel/Slides/AudioSlideRenderer.h"
#include "Player/Overlays/MediaPanel/Slides/ImageSlideRenderer.h"
#include "Player/Overlays/MediaPanel/Slides/PdfSlideRenderer.h"
#include "Player/Overlays/MediaPanel/Slides/TextSlideRenderer.h"
#include "Player/Overlays/MediaPanel/Slides/VideoSlideRenderer.h"

namespace ViviruZI::Player::MediaPanel {

// The caller owns the result and must call `Build` before it uses the root. The players are passed
// on as they are, null included.
std::unique_ptr<ISlideRenderer> ISlideRenderer::For(SlideType type, const SlideContext& context, float cardWidth)
{
    switch (type) {
    case SlideType::Image: return std::make_unique<ImageSlideRenderer>(context.MediaFolderPath);
    case SlideType::Video: return std::make_unique<VideoSlideRenderer>(context.MediaFolderPath, context.FlatMedia);
    case SlideType::Pdf: return std::make_unique<PdfSlideRenderer>(context.MediaFolderPath, cardWidth);
    case SlideType::Audio:
        return std::make_unique<AudioSlideRenderer>(context.MediaFolderPath, context.Audio, context.PrimaryColor);
    // Thanks to this default there is a renderer for any value, and `LoadSlide` can call `Build`
    // without a null check.
    default: return std::make_unique<TextSlideRenderer>();
    }
}

} // namespace ViviruZI::Player::MediaPanel
