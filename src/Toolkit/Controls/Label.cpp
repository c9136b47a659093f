/*
 * Keeps its text as markup in a `TextContent` among the element's parts, and reports clicks on the
 * links in it. Setting the markup or the rich-text switch ends in `OnTextChanged`, which is
 * skipped when the new value equals the old.
 */
#include "Toolkit/Controls/Label.h"

#include "Core/Text/Strings.h"
#include "Toolkit/Elements/ElementParts.h"

namespace ViviruZI::Toolkit {

Label::Label(std::string text)
{
    Parts().Text = std::make_unique<TextContent>();
    Parts().Text->Markup = std::move(text);
    Parts().OnTextChanged();

    On<ClickEvent>([this](const ClickEvent& click) {
        // A click without a pointer has no position to look up, and the cheap search spares text
        // without links the placing below.
        if (click.PointerId == NoPointer || !ContainsIgnoreCase(Text(), "<link"))
            return;
        const auto placed = Parts().Text->Place(Resolved(), ContentBox());
        LinkClickEvent event;
        // Off the text there is no source position, so `Link` stays empty and nothing is sent.
        if (const auto source = placed.SourceAt(click.LocalPosition()))
            event.Link = placed.Source.StyleAt(*source).Link;
        if (!event.Link.empty())
            Send(event);
    });
}

const std::string& Label::Text() const
{
    return Parts().Text->Markup;
}

void Label::SetText(std::string text)
{
    if (text == Text())
        return;
    Parts().Text->Markup = std::move(text);
    Parts().OnTextChanged();
}

std::string Label::PlainText() const
{
    return Parts().Text->Read().Text;
}

void Label::SetRichText(bool enabled)
{
    if (std::exchange(Parts().Text->IsRich, enabled) != enabled)
        Parts().OnTextChanged();
}

Vec2 Label::MeasureText(const std::string& text, float width) const
{
    // A separate content is measured, so the label's own text stays as it is.
    TextContent other;
    other.Markup = text;
    other.IsRich = Parts().Text->IsRich;
    return other.Measure(Resolved(), width);
}

HandlerId Label::OnLinkClicked(std::function<void(const std::string&)> handler)
{
    return On<LinkClickEvent>([handler = std::move(handler)](const LinkClickEvent& event) { handler(event.Link); });
}

std::string EscapeRichText(std::string_view text)
{
    // `</b>` becomes `<noparse><</noparse>/b>`: once its `<` is not read as markup, the rest is
    // plain text.
    return ReplaceAll(text, "<", "<noparse><</noparse>");
}

} // namespace ViviruZI::Toolkit
