#pragma once

#include "Toolkit/Elements/Element.h"

#include <functional>
#include <limits>
#include <string>

namespace ViviruZI::Toolkit {

/// Text, with the rich-text tags of docs/toolkit.md. Without children its size follows the text.
class Label : public Element {
public:
    explicit Label(std::string text = {});

    std::string_view TypeName() const override { return "Label"; }
    std::string_view OwnWords() const override { return Text(); }

    /// The text as it was set, tags included.
    const std::string& Text() const;
    void SetText(std::string text);
    /// The text as it reads, without tags.
    std::string PlainText() const;

    /// On by default; off shows tags as they are written.
    void SetRichText(bool enabled);

    /// The size that `text` would take in this label's style when wrapped at `width`, without padding and borders.
    Vec2 MeasureText(const std::string& text, float width = std::numeric_limits<float>::infinity()) const;

    /// Calls `handler` with the address of a clicked link.
    HandlerId OnLinkClicked(std::function<void(const std::string&)> handler);
};

/// Makes any text safe to put inside rich text: it will read exactly as given.
std::string EscapeRichText(std::string_view text);

} // namespace ViviruZI::Toolkit
