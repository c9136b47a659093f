#pragma once

#include "Engine/Input/Input.h"
#include "Toolkit/Elements/Element.h"

#include <functional>
#include <memory>
#include <string>

namespace ViviruZI::Toolkit {

class Label;
class TextEditor;

using Engine::KeyboardKind;

/// One line of editable plain text. Style the field itself; its text inherits from it.
class TextField : public Element {
public:
    TextField();
    ~TextField() override;

    std::string_view TypeName() const override { return "TextField"; }

    const std::string& Value() const;
    /// Filters and limits the text, and raises the change when the value differs.
    void SetValue(const std::string& value);
    void SetValueWithoutNotify(const std::string& value);
    HandlerId OnValueChanged(std::function<void(const std::string&)> handler);

    void SetPlaceholder(std::string placeholder);

    /// In characters; 0 for no limit.
    void SetMaxLength(std::size_t characters);
    /// Characters that `accepts` refuses are dropped before the limit applies.
    void SetFilter(std::function<bool(char32_t)> accepts);

    /// A read-only field still takes values from code.
    void SetReadOnly(bool readOnly) { _isReadOnly = readOnly; }

    void SetKeyboard(KeyboardKind keyboard) { _keyboard = keyboard; }

    /// The tests read it; a copy takes the selection from the editor itself.
    std::string SelectedText() const;

private:
    void OnKey(KeyDownEvent& event);
    void OnPointer(const UiPointerEvent& event, bool extendsSelection);
    void Edit(const std::function<void()>& change);
    void Refresh();
    void KeepCaretInView();
    void DrawCaret(Painter& painter) const;

    std::unique_ptr<TextEditor> _editor;
    Ref<> _viewport;
    Ref<Label> _text;
    std::string _placeholder;
    KeyboardKind _keyboard = KeyboardKind::Default;
    bool _isReadOnly = false;
    bool _isCaretLit = false;
    ScheduledItem _blink;
};

} // namespace ViviruZI::Toolkit
