#pragma once

#include "Toolkit/Text/TextBlock.h"

namespace ViviruZI::Toolkit {

/// A block of text within its element.
struct PlacedText {
    const RichText& Source;
    const TextBlock& Block;
    Rect Box;
    /// How much of the spare room lies before the text: 0, a half or 1.
    Vec2 Alignment;

    /// From the block's coordinates to the element's.
    Vec2 OriginOf(const TextBlock::Line& line) const
    {
        return Box.Position() + (Box.Size() - Vec2(line.Width, Block.Size.y)) * Alignment;
    }

    /// Where the character under a point of the element starts in the text.
    std::optional<size_t> SourceAt(Vec2 point) const;
};

/// What a label shows of its text at most; an ellipsis takes the place of the rest.
inline constexpr size_t MostCharacters = 10'000;

/// A label's text. It is shaped when layout or painting asks, in the room that they give, and the last results are
/// kept: a change of the text or of its room shapes it once.
class TextContent {
public:
    std::string Markup;
    bool IsRich = true;

    /// After a change of the text or of the style that shapes it.
    void Invalidate();

    /// At most `MostCharacters` of it: text from outside has no bound of its own, and breaking a paragraph into lines
    /// takes more than linear time in its length.
    RichText Read() const;
    Vec2 Measure(const ComputedStyle& style, float room);
    /// Good until the next call.
    PlacedText Place(const ComputedStyle& style, const Rect& box);

private:
    const TextBlock& Fit(const ComputedStyle& style, float room, int maxLines);

    std::optional<RichText> _parsed;
    /// The text with nothing broken or left out, which is how most labels end up; it holds from `_wholeFrom` up.
    std::optional<TextBlock> _whole;
    float _wholeFrom = 0;
    /// Broken or cut to the room and lines asked for last; it holds from `_fittedFrom` up to `_fittedRoom`.
    std::optional<TextBlock> _fitted;
    float _fittedFrom = 0;
    float _fittedRoom = 0;
    int _fittedLines = 0;
};

} // namespace ViviruZI::Toolkit
