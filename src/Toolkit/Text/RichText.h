#pragma once

#include "Toolkit/Geometry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ViviruZI::Toolkit {

/// What the tags say about a stretch of text.
struct SpanStyle {
    bool IsBold = false;
    bool IsItalic = false;
    bool IsUnderlined = false;
    bool IsStruck = false;
    std::optional<Color> Tint;
    /// In pixels; 0 for the label's own, times `SizeFactor`.
    float Size = 0;
    float SizeFactor = 1;
    float LineHeightFactor = 1;
    float Indent = 0;
    std::string Link;

    float FontSize(float ofLabel) const { return (Size > 0 ? Size : ofLabel) * SizeFactor; }
};

/// Text with its tags taken out. It is valid UTF-8, whatever it was made from.
struct RichText {
    struct Span {
        /// Where it starts in `Text`; it ends where the next one starts.
        size_t Start = 0;
        SpanStyle Style;
    };

    /// What is no tag of ours, or a malformed one, reads as it is written.
    static RichText Parse(std::string_view markup);
    static RichText Plain(std::string_view text);

    const SpanStyle& StyleAt(size_t offset) const;
    /// Keeps the first characters, and ends in an ellipsis when any went, here or, with `wasCut`, before.
    void Abridge(size_t characters, bool wasCut = false);

    std::string Text;
    /// Never empty.
    std::vector<Span> Spans{1};
};

} // namespace ViviruZI::Toolkit
