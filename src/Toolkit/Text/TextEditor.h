#pragma once

#include <functional>
#include <string>

namespace ViviruZI::Toolkit {

/// One line of text with a caret and a selection. Positions count characters.
class TextEditor {
public:
    /// 0 for no limit.
    size_t MaxLength = 0;
    std::function<bool(char32_t)> Accepts;

    const std::string& Value() const { return _value; }
    size_t Length() const { return _characters.size(); }
    size_t Caret() const { return _caret; }
    size_t Anchor() const { return _anchor; }
    bool HasSelection() const { return _caret != _anchor; }
    std::string SelectedText() const;

    /// From a position to the bytes of `Value`.
    size_t OffsetOf(size_t position) const;

    void MoveTo(size_t position, bool extendsSelection);
    void SelectAll();

    /// Replaces the selection by what the filter and the limit leave of the text. Text that is refused whole changes
    /// nothing.
    void Insert(std::string_view text);
    /// Erases the selection, or else the character before or after the caret.
    void Erase(bool backwards);
    void SetValue(std::string_view text);

private:
    std::u32string Admitted(std::string_view text, size_t kept) const;
    void ReplaceSelection(std::u32string_view characters);

    std::u32string _characters;
    std::string _value;
    size_t _caret = 0;
    size_t _anchor = 0;
};

} // namespace ViviruZI::Toolkit
