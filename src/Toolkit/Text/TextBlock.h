#pragma once

#include "Toolkit/ComputedStyle.h"
#include "Toolkit/Text/RichText.h"

#include <cstdint>

struct _PangoFont;

namespace ViviruZI::Toolkit {

/// Fonts are kept for the life of the program, so this never dangles.
using FontHandle = _PangoFont*;

/// How much text has been shaped since the program started: what a tool weighs the toolkit's text work by, whatever the
/// machine's speed.
struct ShapingTally {
    std::uint64_t Texts = 0;
    std::uint64_t Bytes = 0;
};

/// Text that has been shaped and broken into lines. Every line starts at x = 0; aligning comes later.
struct TextBlock {
    struct Glyph {
        FontHandle Font = nullptr;
        std::uint32_t Id = 0;
        /// Where the pen stands on the line, and how far it moves on.
        float X = 0, Advance = 0;
        /// From the pen on the baseline to where the glyph is drawn.
        Vec2 Offset{0};
        /// Where its characters start in the text.
        size_t Source = 0;
        bool IsRightToLeft = false;
    };

    struct Line {
        std::vector<Glyph> Glyphs;
        float Width = 0;
        float Top = 0, Height = 0, Baseline = 0;
    };

    /// Lines break at `width` unless the style forbids it. With `maxLines` above 0, what does not fit in that many ends
    /// in an ellipsis.
    static TextBlock Shape(const RichText& text, const ComputedStyle& style, float width, int maxLines);
    /// Reads the system's font configuration and its caches on a worker, which the first text would wait for.
    static void PrepareFonts();
    static ShapingTally Shaped();

    std::vector<Line> Lines;
    Vec2 Size{0};
    /// Whether a line was broken or text left out to keep within the width or the lines it was shaped for. A block
    /// that was not is the whole text as it lays out in any room from its width up.
    bool IsFitted = false;
};

float LineHeightOf(const ComputedStyle& style);

} // namespace ViviruZI::Toolkit
