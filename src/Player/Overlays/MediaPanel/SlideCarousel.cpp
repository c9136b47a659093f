/*
 * Runs the life of a media panel, from building its elements to removing them. `Show` builds the
 * panel, lets the derived class put it into a document and loads the first slide. Every later
 * change of slide also goes through `LoadSlide`, which leaves the old slide, announces the new
 * one, builds its renderer and refreshes the controls. `_document` tells whether the panel is
 * open.
 */
#include "Player/Overlays/MediaPanel/SlideCarousel.h"

#include "Player/Media/Lanes/ElementAudioController.h"
#include "Player/Media/Lanes/FlatMediaController.h"
#include "Player/Overlays/MediaPanel/Slides/ISlideRenderer.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Events/Clickable.h"
#include "Toolkit/Text/Icons.h"
#include "UI/Utils/ScrollPaging.h"

#include <algorithm>

namespace ViviruZI::Player::MediaPanel {

using namespace Toolkit;

namespace {

/// Of the visible height; the rest lets the reader find the line again.
constexpr float ScrollStep = 0.8f;

struct ButtonClasses {
    std::string_view Button;
    std::string_view Icon;
};

constexpr ButtonClasses ArrowButton{"media-panel__nav-button", "media-panel__nav-icon"};
constexpr ButtonClasses CloseButton{"media-panel__nav-button", "media-panel__close-icon"};
constexpr ButtonClasses ScrollButton{"media-panel__scroll-btn", "media-panel__scroll-icon"};

Ref<> AddButton(const Ref<>& parent, std::string_view name, ButtonClasses classes, const char* glyph,
                std::function<void()> action)
{
    const auto button = parent->Add().WithName(name).WithClass(classes.Button);
    // The icon can't be picked, so pointer events go to the button that carries the action.
    button->Add<Label>(glyph).WithClass(classes.Icon).Unpickable();
    button->AddManipulator<Clickable>(std::move(action));
    return button;
}

void SetVisible(const Ref<>& element, bool visible)
{
    element->Style().SetVisibility(visible ? Visibility::Visible : Visibility::Hidden);
}

} // namespace

SlideCarousel::SlideCarousel(SlideContext context, float cardWidth)
    : _context(std::move(context)), _cardWidth(cardWidth)
{
}

SlideCarousel::~SlideCarousel()
{
    // The derived part is already gone here, so `Dispose` must not come to rely on virtual
    // methods.
    Dispose();
}

void SlideCarousel::Show(std::vector<PlaybackSlide> slides)
{
    // This comes before `Dispose`, so an empty list leaves a panel that is already open as it is.
    if (slides.empty())
        return;
    Dispose();
    _slides = std::move(slides);
    // Resetting the index first makes `LoadSlide(0)` see no change, which keeps `OnSlideChanged`
    // silent for the first slide.
    _currentIndex = 0;

    // `BuildPanel` needs `_slides` for the dots and sets `_card`, which a derived `Present` may
    // use. `Present` must fill `_document` before the next lines use it.
    Present(BuildPanel());
    _document->AddStyleSheet("media-panel");
    _document->Root()->Style().SetVariable("--color-primary", _context.PrimaryColor);
    LoadSlide(0);
}

void SlideCarousel::NextSlide()
{
    // Adding 1 to the index avoids `size() - 1`, which would wrap around for an empty list because
    // the type is unsigned.
    if (_card && _currentIndex + 1 < _slides.size())
        LoadSlide(_currentIndex + 1);
}

void SlideCarousel::PreviousSlide()
{
    if (_card && _currentIndex > 0)
        LoadSlide(_currentIndex - 1);
}

void SlideCarousel::Dispose()
{
    if (!_document)
        return;
    // The renderer goes while the document that holds its elements still exists.
    LeaveSlide();
    _document.reset();
}

void SlideCarousel::CloseByUser()
{
    Dispose();
    // Raised last, when the panel is already gone; a handler that calls `Dispose` again finds no
    // document and changes nothing.
    OnClosed.Raise();
}

Ref<> SlideCarousel::BuildPanel()
{
    const auto panel = Make().WithClass("media-panel");
    const auto row = panel->Add().WithClass("media-panel__content-row");
    _prevButton = AddButton(row->Add().WithClass("media-panel__left-nav"), "media-previous", ArrowButton,
                            Icons::ChevronLeft, [this] { PreviousSlide(); });
    _card = row->Add().WithClass("media-panel__card vr-pick-clip");
    _card->Style().SetWidth(_cardWidth);
    _slideContainer = _card->Add().WithClass("media-panel__slide-container");
    AddRightColumn(row);

    _dotsContainer = panel->Add().WithClass("media-panel__dots");
    // A single slide gets no dots, and the loop in `UpdateControls` then has nothing to mark.
    if (_slides.size() > 1)
        for (std::size_t i = 0; i < _slides.size(); ++i)
            _dotsContainer->Add().WithClass("media-panel__dot");
    return panel;
}

void SlideCarousel::AddRightColumn(const Ref<>& row)
{
    const auto column = row->Add().WithClass("media-panel__right-nav");
    AddButton(column, "media-close", CloseButton, Icons::Close, [this] { CloseByUser(); });
    _nextButton = AddButton(column, "media-next", ArrowButton, Icons::ChevronRight, [this] { NextSlide(); });

    _scrollNav = column->Add().WithClass("media-panel__scroll-nav");
    AddButton(_scrollNav, "media-scroll-up", ScrollButton, Icons::ChevronUp, [this] { ScrollDocument(-1); });
    _scrollNav->Add().WithClass("media-panel__scroll-divider");
    AddButton(_scrollNav, "media-scroll-down", ScrollButton, Icons::ChevronDown, [this] { ScrollDocument(1); });
}

void SlideCarousel::LoadSlide(std::size_t index)
{
    LeaveSlide();
    // The index already has its new value when the event is raised. Going from 0 to 1, handlers
    // run after slide 0 has been left and before slide 1 is built.
    if (std::exchange(_currentIndex, index) != index) {
        const auto card = _card;
        OnSlideChanged.Raise();
        // A handler may have closed the panel, so the card is checked before anything is built on
        // it.
        if (!card)
            return;
    }

    const PlaybackSlide& slide = _slides[index];
    _currentSlideRenderer = ISlideRenderer::For(slide.Type, _context, _cardWidth);
    _currentSlideRenderer->Build(slide);
    const auto root = _slideContainer->Add(_currentSlideRenderer->Root());
    // Picture and sound slides carry the media class on their root; a root without it gets the
    // paper look.
    _card->SetClass("media-panel__card--paper", !root->HasClass("media-panel__slide-media"));
    UpdateControls();
}

void SlideCarousel::LeaveSlide()
{
    // Both players are stopped whatever the type of slide, and before its renderer is destroyed.
    if (_context.FlatMedia)
        _context.FlatMedia->StopCurrentVideo();
    if (_context.Audio)
        _context.Audio->Stop();
    _currentSlideRenderer.reset();
}

void SlideCarousel::UpdateControls()
{
    _scrollNav->SetDisplayed(_slides[_currentIndex].Type == SlideType::Pdf);
    for (std::size_t i = 0; i < _dotsContainer->ChildCount(); ++i)
        _dotsContainer->ChildAt(i)->SetClass("media-panel__dot--active", i == _currentIndex);
    SetVisible(_prevButton, _currentIndex > 0);
    SetVisible(_nextButton, _currentIndex + 1 < _slides.size());
}

void SlideCarousel::ScrollDocument(float direction)
{
    // Renderers without a scrollable document return null here.
    const auto view = _currentSlideRenderer->ScrollView();
    if (!view)
        return;
    // With a height of 500 and an offset of 300, scrolling up aims at -100 and is clamped to 0.
    // Scrolling down aims at 700, or at the largest offset if that is less.
    const float target = view->Offset() + view->Height() * direction * ScrollStep;
    UI::ScrollPaging::AnimateScrollTo(view, std::clamp(target, 0.0f, view->MaxOffset()));
}

} // namespace ViviruZI::Player::MediaPanel
