/*
 * Keeps the text twice, as code points to edit and as UTF-8 to hand out. Changes to it go through
 * `ReplaceSelection`, which renews both and leaves the caret, with nothing selected, behind what
 * it put in.
 */
#include "Toolkit/Text/TextEditor.h"

#include "Core/Text/Strings.h"

#include <algorithm>

namespace ViviruZI::Toolkit {

std::string TextEditor::SelectedText() const
{
    const auto [first, end] = std::minmax(_caret, _anchor);
    return ToUtf8(_characters.substr(first, end - first));
}

// After "é", position 1 is offset 2.
size_t TextEditor::OffsetOf(size_t position) const
{
    return ToUtf8(_characters.substr(0, position)).size();
}

void TextEditor::MoveTo(size_t position, bool extendsSelection)
{
    _caret = std::min(position, Length());
    if (!extendsSelection)
        _anchor = _caret;
}

void TextEditor::SelectAll()
{
    _anchor = 0;
    _caret = Length();
}

void TextEditor::Insert(std::string_view text)
{
    const auto [first, end] = std::minmax(_caret, _anchor);
    if (const auto admitted = Admitted(text, Length() - (end - first)); !admitted.empty())
        ReplaceSelection(admitted);
}

void TextEditor::Erase(bool backwards)
{
    // The anchor stays, so the neighbouring character becomes the selection. At either end the
    // caret cannot move, and nothing is erased.
    if (!HasSelection())
        MoveTo(backwards ? std::max<size_t>(_caret, 1) - 1 : _caret + 1, true);
    ReplaceSelection({});
}

void TextEditor::SetValue(std::string_view text)
{
    // An equal value leaves caret and selection alone.
    if (const auto admitted = Admitted(text, 0); admitted != _characters) {
        SelectAll();
        ReplaceSelection(admitted);
    }
}

std::u32string TextEditor::Admitted(std::string_view text, size_t kept) const
{
    auto characters = ToCodePoints(text);
    std::erase_if(characters, [this](char32_t c) {
        return c < U' ' || c == U'\u2028' || c == U'\u2029' || (Accepts && !Accepts(c));
    });
    // With a limit of 10 and 8 kept, 2 are admitted. The inner minimum stops the subtraction from
    // wrapping below zero.
    return MaxLength == 0 ? characters : characters.substr(0, MaxLength - std::min(kept, MaxLength));
}

void TextEditor::ReplaceSelection(std::u32string_view characters)
{
    const size_t first = std::min(_caret, _anchor);
    _characters.replace(first, std::max(_caret, _anchor) - first, characters);
    _value = ToUtf8(_characters);
    _caret = _anchor = first + characters.size();
}

} // namespace ViviruZI::Toolkit
