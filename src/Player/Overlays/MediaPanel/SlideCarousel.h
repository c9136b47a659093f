#pragma once

#include "Core/Event.h"
#include "Data/Playback/PlaybackSlide.h"
#include "Player/Overlays/MediaPanel/SlideContext.h"
#include "Player/Overlays/OverlayDocument.h"

#include <memory>
#include <optional>
#include <vector>

namespace ViviruZI::Player::MediaPanel {

class ISlideRenderer;

/// A media panel, as far as the flat and the VR panel agree: a card with one slide at a time, arrows, dots, a close
/// button and buttons that scroll a document. One object serves one opening.
class SlideCarousel {
public:
    /// The user closed the panel, which has disposed itself.
    Event<> OnClosed;
    /// Another slide is about to be built. Not raised for the first.
    Event<> OnSlideChanged;

    virtual ~SlideCarousel();

    /// Opens at the first slide. Does nothing without slides.
    void Show(std::vector<PlaybackSlide> slides);

    /// Neither wraps around.
    void NextSlide();
    void PreviousSlide();

    /// Stops the slide's media and removes the panel, without an event.
    void Dispose();

protected:
    SlideCarousel(SlideContext context, float cardWidth);

    /// Creates `_document` and puts the finished element "media-panel" into it.
    virtual void Present(const Toolkit::Ref<>& panel) = 0;
    void CloseByUser();

    std::optional<OverlayDocument> _document;
    Toolkit::Ref<> _card;

private:
    Toolkit::Ref<> BuildPanel();
    void AddRightColumn(const Toolkit::Ref<>& row);
    void LoadSlide(std::size_t index);
    void LeaveSlide();
    void UpdateControls();
    void ScrollDocument(float direction);

    SlideContext _context;
    float _cardWidth;
    std::vector<PlaybackSlide> _slides;
    std::size_t _currentIndex = 0;
    std::unique_ptr<ISlideRenderer> _currentSlideRenderer;
    Toolkit::Ref<> _slideContainer;
    Toolkit::Ref<> _prevButton;
    Toolkit::Ref<> _nextButton;
    Toolkit::Ref<> _scrollNav;
    Toolkit::Ref<> _dotsContainer;
};

} // namespace ViviruZI::Player::MediaPanel
