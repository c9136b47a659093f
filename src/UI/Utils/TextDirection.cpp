/*
 * Finds the direction of a text from its first deciding letter and sets an element's class,
 * writing direction and alignment to match. The two setters put the text on a label and then hand
 * it to `Apply`. A left-to-right text also undoes what an earlier right-to-left one set, so labels
 * can be reused.
 */
#include "UI/Utils/TextDirection.h"

#include "Core/Text/Strings.h"
#include "UI/Utils/RichTextHelper.h"

namespace ViviruZI::UI::TextDirection {

namespace {

constexpr std::string_view RightToLeftClass = "text-advanced";

struct LetterRange {
    char32_t First;
    char32_t Last;
    bool IsRightToLeft;
};

constexpr LetterRange DecidingLetters[] = {
    {U'A', U'Z', false},    {U'a', U'z', false},    {0x00C0, 0x024F, false}, {0x0590, 0x06FF, true},
    {0x0750, 0x077F, true}, {0xFB1D, 0xFDFF, true}, {0xFE70, 0xFEFF, true},
};

} // namespace

bool IsRTL(std::string_view text)
{
    for (const char32_t character : ToCodePoints(text)) {
        for (const LetterRange& range : DecidingLetters) {
            // ASCII digits, blanks and punctuation match no range and are passed over, so "12: "
            // before a Hebrew letter still reads right to left.
            if (character >= range.First && character <= range.Last)
                return range.IsRightToLeft;
        }
    }
    return false;
}

void Apply(const Ref<>& element, std::string_view text)
{
    if (text.empty())
        return;

    if (IsRTL(text)) {
        element->AddClass(RightToLeftClass);
        element->Style().SetDirection(Toolkit::WritingDirection::RightToLeft);
        if (element->Resolved().TextAlign == Toolkit::TextAlign::Left)
            element->Style().SetTextAlign(Toolkit::TextAlign::Right);
        return;
    }

    element->Style().SetDirection(Toolkit::WritingDirection::LeftToRight);
    // The class records that an earlier call may have changed the alignment; without it, an
    // alignment set elsewhere is left alone.
    if (element->HasClass(RightToLeftClass)) {
        element->RemoveClass(RightToLeftClass);
        element->Style().Clear(Property::TextAlign);
    }
}

void SetText(const Ref<Label>& label, const std::string& text)
{
    label->SetText(text);
    Apply(label, text);
}

void SetParagraph(const Ref<Label>& label, const std::string& text)
{
    label->SetText(RichTextHelper::Paragraph(text));
    // Takes the bare text, since the Latin letters of the line-height tag would otherwise decide.
    Apply(label, text);
}

} // namespace ViviruZI::UI::TextDirection
