/*
 * Builds a scroll view for a document's pages and leaves filling it to the page loader, or a plain
 * empty root when there are none.
 */
#include "Player/Overlays/MediaPanel/Slides/PdfSlideRenderer.h"

namespace ViviruZI::Player::MediaPanel {

namespace {

constexpr float PageMargin = 10;

} // namespace

void PdfSlideRenderer::Build(const PlaybackSlide& slide)
{
    if (!slide.PdfPages || slide.PdfPages->Pages.empty()) {
        _root = Toolkit::Make();
        return;
    }
    const auto scrollView = Toolkit::Make<Toolkit::ScrollView>().WithClass("media-panel__slide-pdf");
    scrollView->SetScrollbarVisible(false);
    _root = scrollView;
    // The margin comes off both sides: a card 400 wide gives pages 380 wide.
    _pageLoader.emplace(_mediaFolderPath, scrollView, slide.PdfPages->Pages, _cardWidth - 2 * PageMargin);
}

} // namespace ViviruZI::Player::MediaPanel
