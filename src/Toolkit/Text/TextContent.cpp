#include "Toolkit/Text/TextContent.h"

#include "Core/Text/Strings.h"

#include <algorithm>
#include <cmath>

namespace ViviruZI::Toolkit {
namespace {

/// Layout hands a measured width back with some rounding, which must not break another line.
constexpr float Slack = 0.05f;

RichText InCapitals(const RichText& text)
{
    RichText capitals{.Spans = text.Spans};
    for (size_t span = 0; span < text.Spans.size(); ++span) {
        const size_t start = text.Spans[span].Start;
        const size_t end = span + 1 < text.Spans.size() ? text.Spans[span + 1].Start : text.Text.size();
        capitals.Spans[span].Start = capitals.Text.size();
        capitals.Text += ToUpper(std::string_view(text.Text).substr(start, end - start));
    }
    return capitals;
}

int ClampOf(const ComputedStyle& style)
{
    const bool isOneLine = style.WhiteSpace == WhiteSpace::NoWrap && style.TextOverflow == TextOverflow::Ellipsis;
    return isOneLine ? 1 : static_cast<int>(std::min(style.LineClamp, 1e4f));
}

} // namespace

std::optional<size_t> PlacedText::SourceAt(Vec2 point) const
{
    for (const auto& line : Block.Lines) {
        for (const auto& glyph : line.Glyphs) {
            if (Rect{glyph.X, line.Top, glyph.Advance, line.Height}.Contains(point - OriginOf(line)))
                return glyph.Source;
        }
    }
    return std::nullopt;
}

RichText TextContent::Read() const
{
    // Four bytes make a character at most, and tags seldom take more than the text they mark: so that a text of
    // megabytes is not even parsed, only its start is.
    size_t length = std::min(Markup.size(), MostCharacters * 16);
    while (length < Markup.size() && (static_cast<unsigned char>(Markup[length]) & 0xC0) == 0x80)
        --length;
    const auto start = std::string_view(Markup).substr(0, length);
    auto text = IsRich ? RichText::Parse(start) : RichText::Plain(start);
    text.Abridge(MostCharacters, start.size() < Markup.size());
    return text;
}

void TextContent::Invalidate()
{
    _parsed.reset();
    _whole.reset();
    _fitted.reset();
}

Vec2 TextContent::Measure(const ComputedStyle& style, float room)
{
    return Fit(style, room, ClampOf(style)).Size;
}

PlacedText TextContent::Place(const ComputedStyle& style, const Rect& box)
{
    const TextBlock* block = &Fit(style, box.Width, ClampOf(style));
    if (style.TextOverflow == TextOverflow::Ellipsis && block->Size.y > box.Height + 1) {
        const auto fitting = std::ranges::count_if(
            block->Lines, [&](const auto& line) { return line.Top + line.Height <= box.Height + 1; });
        block = &Fit(style, box.Width, std::max(static_cast<int>(fitting), 1));
    }
    return {*_parsed, *block, box,
            Vec2(static_cast<int>(style.TextAlign), static_cast<int>(style.VerticalAlign)) / 2.0f};
}

const TextBlock& TextContent::Fit(const ComputedStyle& style, float room, int maxLines)
{
    if (!_parsed)
        _parsed = style.TextTransform == TextTransform::Uppercase ? InCapitals(Read()) : Read();
    const bool ignoresRoom = style.WhiteSpace == WhiteSpace::NoWrap && maxLines == 0;
    if (_whole && (ignoresRoom || room >= _wholeFrom) && (maxLines == 0 || std::ssize(_whole->Lines) <= maxLines))
        return *_whole;
    if (_fitted && maxLines == _fittedLines && room >= _fittedFrom && room <= _fittedRoom + Slack)
        return *_fitted;

    // Shaped at the room it is given, the text tells whether it had to be broken: a text that was not is what it
    // would be with any more room, so that neither layout nor painting needs to shape it again.
    auto block = TextBlock::Shape(*_parsed, style, ignoresRoom ? INFINITY : room + Slack, maxLines);
    // Any room from the widest line up gives the same lines. That line may be wider than the room: Pango rounds a
    // room up to its own units, and a line that cannot break, such as one wide character, does not keep within it.
    const float from = std::min(block.Size.x - Slack, room);
    if (block.IsFitted) {
        _fitted = std::move(block);
        _fittedFrom = from;
        _fittedRoom = room;
        _fittedLines = maxLines;
        return *_fitted;
    }
    _whole = std::move(block);
    _wholeFrom = from;
    return *_whole;
}

} // namespace ViviruZI::Toolkit
