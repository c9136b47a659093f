/*
 * Shows a scrolling log of events and notes under a title that folds it away, with one separate
 * line for audio. Both kinds of entry go through Append, which also drops the oldest rows.
 * Following the newest row takes two steps: Append notes whether the list stood at its end, and
 * the layout events that come later do the scrolling, once the new height is known.
 */
#include "Application/Presentation/Screens/Roleplay/AiConversationDebugPanel.h"

#include "Core/Text/Strings.h"
#include "Toolkit/Events/Events.h"

namespace ViviruZI::Application {

using namespace Toolkit;

namespace {

constexpr Engine::Color Background{0, 0, 0, 0.82f};
constexpr Engine::Color KindColour{0.45f, 0.78f, 1, 1};
constexpr Engine::Color DetailColour{1, 1, 1, 0.82f};
constexpr Engine::Color NoteColour{1, 0.78f, 0.35f, 1};

} // namespace

AiConversationDebugPanel::AiConversationDebugPanel(float textScale)
    : _textScale(textScale <= 0 ? 1 : textScale), _root(Make<Element>())
{
    _root->SetPickable(false);
    _card = _root->Add<Element>().Unpickable();
    _card->Style()
        .SetHeight(CssHeight)
        .SetFlexShrink(0)
        .SetBackgroundColor(Background)
        .SetBorderRadius(18)
        .Parse("padding: 18px 22px");
    _title = _card->Add<Label>(ExpandedTitle).WithClass(TitleClass);
    _title->Style().SetColor(KindColour).SetFontSize(44 * _textScale).SetMarginBottom(10).Parse("font-weight: bold");
    _title->On<ClickEvent>([this](ClickEvent&) { ToggleMinimised(); });
    _audio = _card->Add<Label>().Unpickable();
    _audio->Style().SetColor(NoteColour).SetFontSize(28 * _textScale).SetMarginBottom(10).SetDisplay(Display::None);
    _scroll = _card->Add<ScrollView>(ScrollAxis::Vertical);
    _scroll->Style().SetFlexGrow(1);
    _scroll->SetScrollbarVisible(false);
    _scroll->On<GeometryChangedEvent>([this](GeometryChangedEvent&) { OnListLaidOut(); });
    _scroll->Content()->On<GeometryChangedEvent>([this](GeometryChangedEvent&) { OnListLaidOut(); });
    // Scrolling by hand decides whether the list follows new rows. The panel's own jumps raise
    // `_adjusting` and are left out of that decision.
    _scroll->OnScroll([this](float) {
        if (!_adjusting)
            _pinToBottom = IsAtBottom();
    });
}

Ref<> AiConversationDebugPanel::Root() const
{
    return _root;
}

void AiConversationDebugPanel::Add(const std::string& kind, const std::string& detail)
{
    Append(kind, detail, KindColour);
}

void AiConversationDebugPanel::Note(const std::string& what, const std::string& detail)
{
    Append(what, detail, NoteColour);
}

void AiConversationDebugPanel::Append(const std::string& kind, const std::string& detail, Engine::Color colour)
{
    auto row = Make<Element>().Unpickable();
    row->Style().SetMarginBottom(8);
    auto kindLabel = row->Add<Label>(kind.empty() ? std::string("?") : kind).Unpickable();
    kindLabel->Style().SetColor(colour).SetFontSize(34 * _textScale).SetFlexShrink(0);
    if (!detail.empty()) {
        auto detailLabel = row->Add<Label>(detail).Unpickable();
        detailLabel->Style().SetColor(DetailColour).SetFontSize(30 * _textScale).SetMarginLeft(18).SetFlexShrink(0);
    }
    // Asked before the row is added: afterwards the end has moved down, and a reader who was at
    // the bottom would seem to have scrolled away.
    _pinToBottom = IsAtBottom();
    _scroll->Add(row);
    _kept.push_back(row);
    // With 200 rows kept, the 201st removes the oldest from both the view and the list.
    while (_kept.size() > MaxLines) {
        _kept.front()->Destroy();
        _kept.erase(_kept.begin());
    }
}

void AiConversationDebugPanel::SetAudio(const std::string& text)
{
    // Text of nothing but blanks hides the line, so that it takes no room.
    const bool shown = !Trim(text).empty();
    _audio->SetText(shown ? text : std::string());
    _audio->Style().SetDisplay(shown ? Display::Flex : Display::None);
}

void AiConversationDebugPanel::ToggleMinimised()
{
    _minimised = !_minimised;
    _scroll->Style().SetDisplay(_minimised ? Display::None : Display::Flex);
    if (_minimised) {
        _card->Style().SetHeight(Length(0, Length::Units::Auto));
    } else {
        // Unfolding goes to the newest row, wherever the list stood before.
        _pinToBottom = true;
        _card->Style().SetHeight(CssHeight);
    }
    _title->SetText(_minimised ? MinimisedTitle : ExpandedTitle);
}

bool AiConversationDebugPanel::IsAtBottom() const
{
    const float highest = _scroll->MaxOffset();
    // Forty pixels of slack count as the end: with a highest offset of 500, 460 is still at the
    // bottom and 459 is not. A list too short to scroll is at its end too.
    return highest <= 0 || _scroll->Offset() >= highest - 40;
}

void AiConversationDebugPanel::OnListLaidOut()
{
    const float content = _scroll->Content()->Height();
    const float viewport = _scroll->Viewport()->Height();
    // Once the rows fit the viewport, an offset left from a longer list would push them out of
    // view.
    if (content > 0 && viewport > 0 && content <= viewport + 1 && _scroll->Offset() != 0)
        _scroll->SetOffset(0);
    const float highest = _scroll->MaxOffset();
    if (_pinToBottom && highest > 0 && _scroll->Offset() < highest - 0.5f) {
        _adjusting = true;
        _scroll->SetOffset(highest);
        _adjusting = false;
    }
}

} // namespace ViviruZI::Application
