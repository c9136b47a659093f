/*
 * Lays a conversation out as scrolling chat bubbles and decides when the view keeps to the newest
 * one. Text passes from `Upsert` through `Spoken` and `Pieces` to `Fill`, which reuses the labels
 * a bubble already has. `_lines` gives the order of the bubbles and `_byTurn` finds them by key,
 * so adding, evicting and clearing must change both. Scrolling waits for layout: a geometry change
 * leads to `OnLaidOut`, which compares heights and moves the offset, while `_follow` remembers
 * whether the reader was at the bottom and `_adjusting` marks the panel's own scrolling.
 */
#include "AiConversation/Stage/AnamTranscriptPanel.h"

#include "AiConversation/LogCategories.h"
#include "Core/Log.h"
#include "Core/Text/Strings.h"
#include "Engine/Math/Color.h"
#include "Toolkit/Events/Events.h"

#include <cmath>

namespace ViviruZI::AiConversation {

using namespace Toolkit;

namespace {

// Text and bubble colours work in pairs: light on dark for the persona, dark on white for the
// trainee. Changing one of a pair changes the contrast.
constexpr Engine::Color PersonaText{1, 1, 1, 0.98f};
constexpr Engine::Color PersonaBubble{0.24f, 0.33f, 0.47f, 1};
constexpr Engine::Color TraineeText{0.1f, 0.12f, 0.15f, 1};
constexpr Engine::Color TraineeBubble{1, 1, 1, 1};
constexpr Engine::Color StatusText{1, 0.85f, 0.4f, 0.95f};

// Every role other than these two, an empty one included, is shown as the persona's.
bool IsTrainee(const std::string& role)
{
    return EqualsIgnoreCase(role, "user") || EqualsIgnoreCase(role, "trainee");
}

} // namespace

// The scaled font size is rounded to a whole number and kept at 1 or more: a scale of 1.25 gives
// 56 * 1.25 = 70, a scale of 0 gives 1.
AnamTranscriptPanel::AnamTranscriptPanel(float textScale)
    : _root(Make<Element>()), _bodyFontSize(std::max(1, static_cast<int>(std::nearbyint(BodyFontSize * textScale))))
{
    _root->AddClass(StyleName);
    if (auto sheet = StyleSheet::Find("styles/anam-transcript.css"))
        _root->AddStyleSheet(std::move(sheet));
    else
        Log::Warning(Logs::Anam, "anam-transcript.uss not found - the transcript falls back to the theme's font");
    _root->Style()
        .SetFlexGrow(1)
        .SetPaddingLeft(HorizontalPadding)
        .SetPaddingRight(HorizontalPadding)
        .SetPaddingTop(24);
    _root->SetPickable(false);

    _status = _root->Add<Label>().WithClass("anam-transcript__status").Unpickable();
    _status->Style()
        .SetColor(StatusText)
        .SetFontSize(static_cast<float>(_bodyFontSize))
        .SetMarginBottom(18)
        .SetDisplay(Display::None);

    _scroll = _root->Add<ScrollView>(ScrollAxis::Vertical).WithClass("anam-transcript__scroll");
    _scroll->Style().SetFlexGrow(1);
    _scroll->SetScrollbarVisible(false);
    _column = _scroll->Add<Element>().WithClass("anam-transcript__column").Unpickable();
    // At least as tall as the viewport and filled from its end, the column keeps a few bubbles at
    // the bottom. It neither grows nor shrinks to fit, so its height can exceed the viewport's,
    // which is what `Overflow` measures.
    _column->Style()
        .SetFlexDirection(FlexDirection::Column)
        .SetJustifyContent(Justify::FlexEnd)
        .SetFlexGrow(0)
        .SetFlexShrink(0)
        .Parse("min-height: 100%");

    // Both elements are watched, since the overflow changes when the panel is resized as well as
    // when the text grows.
    _scroll->On<GeometryChangedEvent>([this](GeometryChangedEvent&) { OnLaidOut(); });
    _column->On<GeometryChangedEvent>([this](GeometryChangedEvent&) { OnLaidOut(); });
    // Only scrolling from outside the panel decides whether to follow. The offsets set in
    // `OnLaidOut` and `PinToBottom` are passed over by way of `_adjusting`.
    _scroll->OnScroll([this](float) {
        if (!_adjusting)
            _follow = AtBottom();
    });
}

Ref<> AnamTranscriptPanel::Root() const
{
    return _root;
}

Ref<ScrollView> AnamTranscriptPanel::ScrollArea() const
{
    return _scroll;
}

// Counts bracket depth, so nested directions go as a whole. "Hello [smiles] there" becomes "Hello
// there", because the space after the bracket is dropped when one already stands before it. A
// bracket not yet closed hides all that follows, which keeps a half-arrived direction off the
// screen. Text without '[' is returned untouched, spaces included.
std::string AnamTranscriptPanel::Spoken(const std::string& text)
{
    if (text.find('[') == std::string::npos)
        return text;
    std::string spoken;
    int depth = 0;
    for (const char c : text) {
        if (c == '[') {
            ++depth;
        } else if (c == ']') {
            // Held at 0, so that a stray ']' does not make the next '[' count for nothing.
            depth = std::max(0, depth - 1);
        } else if (depth == 0 && !(c == ' ' && !spoken.empty() && spoken.back() == ' ')) {
            spoken += c;
        }
    }
    return Trim(spoken);
}

// Each cut looks only at the `PieceBytes` from its start and the spaces behind the cut. Text
// appended to a trimmed turn therefore leaves the earlier pieces as they were, which lets `Fill`
// reuse their labels. An empty text gives one empty piece.
std::vector<std::string> AnamTranscriptPanel::Pieces(const std::string& text)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    while (text.size() - start > PieceBytes) {
        const std::string_view window(text.data() + start, PieceBytes);
        // A length counted from `start`, not a position in `text`; `npos` means no cut found yet.
        std::size_t end = std::string_view::npos;
        for (const auto* sentenceEnd : {". ", "? ", "! "}) {
            const auto found = window.rfind(sentenceEnd);
            // A sentence ending in the first half is passed over, so that pieces do not become
            // short. With ". " at 1200 and "? " at 900, the later one wins: the cut is 1201, and
            // the space after it makes the piece 1202 bytes long.
            if (found != std::string_view::npos && found >= PieceBytes / 2 &&
                (end == std::string_view::npos || found > end))
                end = found + 1;
        }
        if (end == std::string_view::npos)
            end = window.rfind(' ');
        if (end == std::string_view::npos || end == 0) {
            // With no usable space the cut falls at the limit, then moves back while the byte
            // after it continues a UTF-8 character. A three-byte character starting at 1499 moves
            // the cut from 1500 to 1499 and goes whole into the next piece.
            end = PieceBytes;
            while (end > 0 && (static_cast<unsigned char>(text[start + end]) & 0xC0) == 0x80)
                --end;
        }
        // The spaces after the end stay with the piece, so that the pieces put together are the text.
        while (start + end < text.size() && text[start + end] == ' ')
            ++end;
        pieces.emplace_back(text, start, end);
        start += end;
    }
    pieces.emplace_back(text.substr(start));
    return pieces;
}

void AnamTranscriptPanel::Upsert(const std::string& turnKey, const std::string& role, const std::string& text)
{
    const std::string spoken = Spoken(text);
    // Text with nothing spoken in it makes no bubble, and leaves the text of an existing one in
    // place.
    if (IsBlank(spoken))
        return;
    const std::string trimmed = Trim(spoken);
    // A known turn keeps the side it was created with; `role` counts only for a new bubble.
    if (const auto found = _byTurn.find(turnKey); found != _byTurn.end() && found->second.first) {
        Fill(found->second.first, trimmed, found->second.second);
        return;
    }
    const bool trainee = IsTrainee(role);
    auto bubble = _column->Add<Element>()
                      .WithClass(trainee ? "anam-transcript__bubble anam-transcript__bubble--trainee"
                                         : "anam-transcript__bubble anam-transcript__bubble--persona")
                      .Unpickable();
    bubble->Style()
        .SetBackgroundColor(trainee ? TraineeBubble : PersonaBubble)
        .SetBorderRadius(28)
        .SetPaddingLeft(BubblePaddingX)
        .SetPaddingRight(BubblePaddingX)
        .SetPaddingTop(BubblePaddingY)
        .SetPaddingBottom(BubblePaddingY)
        .SetMarginBottom(16)
        .SetWidth(_bubbleWidth)
        .SetFlexShrink(0)
        .SetAlignSelf(trainee ? Align::FlexEnd : Align::FlexStart);
    Fill(bubble, trimmed, trainee);
    _lines.push_back(bubble);
    _byTurn[turnKey] = {bubble, trainee};

    // A fifteenth bubble pushes out the first. Its key goes from the map before the element is
    // destroyed, so no entry is left pointing at it. Should that turn be updated later, it gets a
    // new bubble at the bottom.
    while (_lines.size() > MaxLines) {
        const auto oldest = _lines.front();
        _lines.erase(_lines.begin());
        std::erase_if(_byTurn, [&](const auto& entry) { return entry.second.first == oldest; });
        oldest->Destroy();
    }
}

// Matches labels to pieces by index: surplus labels go from the end, existing ones take their new
// text, and missing ones are added. The casts here and in `Lines` need a bubble to hold labels and
// nothing else.
void AnamTranscriptPanel::Fill(const Ref<>& bubble, const std::string& text, bool trainee) const
{
    const auto pieces = Pieces(text);
    while (bubble->ChildCount() > pieces.size())
        bubble->ChildAt(bubble->ChildCount() - 1)->Destroy();
    for (std::size_t index = 0; index < pieces.size(); ++index) {
        if (index < bubble->ChildCount()) {
            // A label given its own text again does no work, so only the piece that grew is laid out anew.
            static_cast<Label&>(*bubble->ChildAt(index)).SetText(pieces[index]);
            continue;
        }
        auto label = bubble->Add<Label>(pieces[index]).WithClass("anam-transcript__text").Unpickable();
        label->Style().SetColor(trainee ? TraineeText : PersonaText).SetFontSize(static_cast<float>(_bodyFontSize));
    }
}

// A blank text takes the status line out of the layout, so that it leaves no gap above the
// bubbles.
void AnamTranscriptPanel::SetStatus(const std::string& text)
{
    const bool shown = !IsBlank(text);
    _status->SetText(shown ? text : std::string());
    _status->Style().SetDisplay(shown ? Display::Flex : Display::None);
}

void AnamTranscriptPanel::SettleBottom(float width, float leftPadding, float rightReserve, float bottomPadding)
{
    if (bottomPadding >= 0)
        _bottomPadding = bottomPadding;
    // The constant is a floor: a stored 10 still gives 28. The right padding has its own floor
    // below, while the left is taken as given.
    _root->Style().SetPaddingBottom(std::max(_bottomPadding, BottomPadding));
    if (rightReserve >= 0)
        _rightReserve = rightReserve;
    if (leftPadding >= 0) {
        _leftPadding = leftPadding;
        _root->Style().SetPaddingLeft(leftPadding);
    }
    const float rightPadding = std::max(_rightReserve, HorizontalPadding);
    _root->Style().SetPaddingRight(rightPadding);
    if (width > 0) {
        // The paddings are settled first because the width depends on them. A width of 1200 with
        // 34 on each side gives (1200 - 68) * 0.96 = 1086.72. The value is stored too, for bubbles
        // added later.
        _bubbleWidth = (width - _leftPadding - rightPadding) * BubbleWidthShare;
        for (const auto& bubble : _lines)
            bubble->Style().SetWidth(_bubbleWidth);
    }
}

void AnamTranscriptPanel::Clear()
{
    for (const auto& bubble : _lines)
        bubble->Destroy();
    _lines.clear();
    _byTurn.clear();
    // A new conversation starts out following, even if the reader had scrolled up in the last one.
    _follow = true;
}

std::vector<std::pair<std::string, bool>> AnamTranscriptPanel::Lines() const
{
    std::vector<std::pair<std::string, bool>> lines;
    for (const auto& bubble : _lines) {
        std::string text;
        // The pieces joined without a separator are the turn's whole text, as `Pieces` keeps the
        // spaces at its cuts.
        for (const auto& piece : bubble->Children())
            text += static_cast<Label&>(*piece).Text();
        lines.emplace_back(std::move(text), bubble->HasClass("anam-transcript__bubble--trainee"));
    }
    return lines;
}

float AnamTranscriptPanel::Overflow() const
{
    return _column->Height() - _scroll->Viewport()->Height();
}

// Within one font size of the end counts as the bottom: with an overflow of 400 and a font of 56,
// that is from offset 344 on. A small nudge thus does not stop the following.
bool AnamTranscriptPanel::AtBottom() const
{
    const float overflow = Overflow();
    return overflow <= 1 || _scroll->Offset() >= overflow - static_cast<float>(_bodyFontSize);
}

void AnamTranscriptPanel::OnLaidOut()
{
    const float content = _column->Height();
    const float viewport = _scroll->Viewport()->Height();
    // No height yet means layout has not run; judging the fit now would raise a false change.
    if (content <= 0 || viewport <= 0)
        return;
    const float overflow = content - viewport;
    const bool fits = overflow <= 1;
    // Raised only when the answer changes. `_fits` starts as true, so the first event reports an
    // overflow. The 1 of slack keeps rounding in the layout from counting as one.
    if (fits != _fits) {
        _fits = fits;
        OverflowChanged.Raise(!fits);
    }
    if (fits) {
        _adjusting = true;
        if (_scroll->Offset() != 0)
            _scroll->SetOffset(0);
        // With everything in view there is no scrolled-away position to respect, so the next
        // overflow is followed again.
        _follow = true;
        _adjusting = false;
    } else if (_follow) {
        PinToBottom(overflow);
    }
}

void AnamTranscriptPanel::PinToBottom(float end)
{
    // Already there to within half a unit, so no further scroll is caused by the layout events
    // that follow one another.
    if (_scroll->Offset() >= end - 0.5f)
        return;
    _adjusting = true;
    // The flag has to span the call, or the scroll handler could take this move for the reader's
    // and change `_follow`.
    _scroll->SetOffset(end);
    _adjusting = false;
}

} // namespace ViviruZI::AiConversation
