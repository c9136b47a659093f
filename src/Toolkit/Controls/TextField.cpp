/*
 * Joins a TextEditor, which holds the value, caret and anchor, to a label that shows the text
 * inside a viewport. Keys, typed text and the pointer change the editor first; Refresh then copies
 * the result to the label, scrolls the caret into view and restarts the blinking. What the user
 * changes passes through Edit, which refuses it in a read-only field and announces a difference.
 * One pointer shared by all fields records which of them opened the keyboard.
 */
#include "Toolkit/Controls/TextField.h"

#include "Engine/Runtime/Runtime.h"
#include "Toolkit/Controls/Label.h"
#include "Toolkit/Controls/ValueChanges.h"
#include "Toolkit/Elements/ElementParts.h"
#include "Toolkit/Paint/Painter.h"
#include "Toolkit/Text/TextEditor.h"

#include <algorithm>

namespace ViviruZI::Toolkit {
namespace {

using Engine::Input;
using Engine::Key;

constexpr auto BlinkInterval = 530ms;
constexpr float CaretWidth = 1.5f;

/// The field whose focus has opened the keyboard.
const TextField* typingInto = nullptr;

// Does nothing when another field has taken over the keyboard. The pointer is cleared before the
// runtime is checked, so it is reset even when the runtime has gone.
void EndTyping(const TextField& field)
{
    if (typingInto == &field && std::exchange(typingInto, nullptr) && Engine::Runtime::Exists())
        Input::Current().EndTextEntry();
}

/// Where the caret stands, in the label's coordinates, before the character at that position.
float CaretX(Label& label, const TextEditor& editor, size_t position)
{
    const auto placed = label.Parts().Text->Place(label.Resolved(), label.ContentBox());
    // Without a value the caret stands where the placeholder begins. Without a placeholder too,
    // the alignment decides: 0.5 in a box 200 wide puts it 100 from the left.
    if (editor.Length() == 0 || placed.Block.Lines.empty())
        return placed.Box.X + (label.Text().empty() ? placed.Box.Width * placed.Alignment.x : 0);

    const auto& line = placed.Block.Lines.front();
    // Glyphs name their place in the text by offset, while the caret counts characters, so the
    // position is converted first.
    const size_t offset = editor.OffsetOf(position);
    const TextBlock::Glyph* before = nullptr;
    for (const auto& glyph : line.Glyphs) {
        // The caret stands on the side where reading enters the glyph: left for left-to-right,
        // right for right-to-left.
        if (glyph.Source == offset)
            return placed.OriginOf(line).x + glyph.X + (glyph.IsRightToLeft ? glyph.Advance : 0);
        if (glyph.Source < offset && (!before || glyph.Source > before->Source))
            before = &glyph;
    }
    // No glyph starts at the offset, as at the end of the text, so the caret goes behind the
    // closest earlier glyph. With X 40 and Advance 8 that is 48, or 40 when it reads right to
    // left.
    return placed.OriginOf(line).x + (before ? before->X + (before->IsRightToLeft ? 0 : before->Advance) : 0);
}

} // namespace

TextField::TextField()
    : _editor(std::make_unique<TextEditor>()),
      _viewport(Add().WithClass("text-field__viewport").Unpickable()),
      _text(_viewport->Add<Label>().WithClass("text-field__text").Unpickable())
{
    SetFocusable(true);
    _text->SetRichText(false);
    _text->AddDrawing([this](Painter& painter) { DrawCaret(painter); });
    // Refresh scrolls by the widths of the last layout, so the scroll is worked out again once the
    // new text has been measured.
    _text->On<GeometryChangedEvent>([this] { KeepCaretInView(); });

    On<KeyDownEvent>([this](KeyDownEvent& event) { OnKey(event); });
    On<TextInputEvent>([this](const TextInputEvent& event) { Edit([&] { _editor->Insert(event.Text); }); });
    On<PointerDownEvent>([this](const PointerDownEvent& event) {
        CapturePointer(event.PointerId);
        OnPointer(event, event.Modifiers.Shift);
    });
    On<PointerMoveEvent>([this](const PointerMoveEvent& event) {
        if (HasPointerCapture(event.PointerId))
            OnPointer(event, true);
    });
    On<FocusInEvent>([this] {
        if (!_isReadOnly && Engine::Runtime::Exists()) {
            typingInto = this;
            Input::Current().BeginTextEntry(_keyboard);
        }
        Refresh();
    });
    On<FocusOutEvent>([this] {
        EndTyping(*this);
        Refresh();
    });
}

TextField::~TextField()
{
    // A field that dies while typing must not leave its address in typingInto.
    EndTyping(*this);
}

const std::string& TextField::Value() const
{
    return _editor->Value();
}

void TextField::SetValue(const std::string& value)
{
    // A copy, because Value returns a reference to text that the next call changes.
    const auto before = Value();
    SetValueWithoutNotify(value);
    // Compares what the editor kept, not the argument: a value cut back to the old text by the
    // limit raises nothing.
    AnnounceChange(*this, before, Value());
}

void TextField::SetValueWithoutNotify(const std::string& value)
{
    _editor->SetValue(value);
    Refresh();
}

HandlerId TextField::OnValueChanged(std::function<void(const std::string&)> handler)
{
    return OnChange<std::string>(*this, std::move(handler));
}

void TextField::SetPlaceholder(std::string placeholder)
{
    _placeholder = std::move(placeholder);
    Refresh();
}

void TextField::SetMaxLength(std::size_t characters)
{
    _editor->MaxLength = characters;
}

void TextField::SetFilter(std::function<bool(char32_t)> accepts)
{
    _editor->Accepts = std::move(accepts);
}

std::string TextField::SelectedText() const
{
    return _editor->SelectedText();
}

void TextField::OnKey(KeyDownEvent& event)
{
    auto& editor = *_editor;
    const auto [shift, control] = event.Modifiers;
    const auto [first, end] = std::minmax({editor.Caret(), editor.Anchor()});
    const bool collapses = editor.HasSelection() && !shift;
    // Copies before the chain below erases the selection for a cut. In a read-only field Edit
    // erases nothing, so a cut only copies. Control+C itself matches no branch below and travels
    // on to other handlers.
    if (control && (event.Key == Key::C || event.Key == Key::X) && editor.HasSelection())
        Input::SetClipboardText(editor.SelectedText());

    // A space arrives as text, and presses nothing.
    if (event.Key == Key::Space)
        return event.StopPropagation();
    // Without shift, an arrow drops the selection and goes to its edge: from 2 to 5 selected, Left
    // gives 2 and Right gives 5. The max keeps Left at 0 from wrapping the unsigned position.
    if (event.Key == Key::Left)
        editor.MoveTo(collapses ? first : std::max<size_t>(editor.Caret(), 1) - 1, shift);
    else if (event.Key == Key::Right)
        editor.MoveTo(collapses ? end : editor.Caret() + 1, shift);
    else if (event.Key == Key::Home || event.Key == Key::End)
        editor.MoveTo(event.Key == Key::Home ? 0 : editor.Length(), shift);
    else if (event.Key == Key::Backspace || event.Key == Key::Delete ||
             (control && event.Key == Key::X && editor.HasSelection()))
        Edit([&] { editor.Erase(event.Key == Key::Backspace); });
    else if ((control && event.Key == Key::V) || (shift && event.Key == Key::Insert))
        Edit([&] { editor.Insert(Input::ClipboardText()); });
    else if (control && event.Key == Key::A)
        editor.SelectAll();
    else
        return;
    event.StopPropagation();
    Refresh();
}

void TextField::OnPointer(const UiPointerEvent& event, bool extendsSelection)
{
    const float x = _text->PanelToLocal(event.Position).x;
    // Measures each possible caret position instead of the glyphs, so both reading directions
    // work. With carets at 0, 10 and 20, a press at 14 is 14, 4 and 6 away and picks position 1. A
    // tie keeps the earlier position.
    const auto distance = [&](size_t position) { return std::abs(CaretX(*_text, *_editor, position) - x); };
    size_t nearest = 0;
    for (size_t position = 1; position <= _editor->Length(); ++position) {
        if (distance(position) < distance(nearest))
            nearest = position;
    }
    _editor->MoveTo(nearest, extendsSelection);
    Refresh();
}

void TextField::Edit(const std::function<void()>& change)
{
    if (_isReadOnly)
        return;
    const auto before = Value();
    change();
    // Comes before the announcement, so handlers find the label already showing the new value.
    Refresh();
    AnnounceChange(*this, before, Value());
}

void TextField::Refresh()
{
    _text->SetText(Value().empty() ? _placeholder : Value());
    _text->SetClass("text-field__text--placeholder", Value().empty());
    _text->Repaint();
    KeepCaretInView();

    // The caret stays lit while the user is typing or moving it.
    _blink.Cancel();
    // Every first runs at the next tick and flips this to true, so the caret lights up at once and
    // stays lit for a full interval after each key or press.
    _isCaretLit = false;
    if (HasFocus() && !_isReadOnly) {
        _blink = Every(BlinkInterval, [this] {
            _isCaretLit = !_isCaretLit;
            _text->Repaint();
        });
    }
}

void TextField::KeepCaretInView()
{
    if (!IsAttached())
        return;
    // Without focus the caret counts as 0, which scrolls the text back to its start.
    const float caret = HasFocus() ? CaretX(*_text, *_editor, _editor->Caret()) : 0,
                room = _viewport->Width() - CaretWidth;
    // Moves the text no further than the caret needs. With room 100, caret 130 and no shift yet,
    // it becomes min(0, 100 - 130) = -30.
    const float shift = std::min(std::max(_text->Parts().Shift.x, -caret), room - caret);
    // Leaves no gap behind text that has become shorter, and never shifts it right of its start: a
    // text 90 wide in a room of 100 gives max(-30, 10), cut to 0.
    _text->Parts().SetShift({std::min(std::max(shift, room - _text->Width()), 0.0f), 0});
}

void TextField::DrawCaret(Painter& painter) const
{
    if (!HasFocus())
        return;
    const auto& style = Resolved();
    const float height = LineHeightOf(style), top = painter.ContentBox().Center().y - height / 2;
    const float caret = CaretX(*_text, *_editor, _editor->Caret()),
                anchor = CaretX(*_text, *_editor, _editor->Anchor());
    // A selection replaces the blinking caret and shows in read-only fields too. Caret 30 and
    // anchor 12 fill from 12 with width 18.
    if (_editor->HasSelection())
        painter.FillRect({std::min(caret, anchor), top, std::abs(caret - anchor), height},
                         style.Color.WithAlpha(style.Color.A / 4));
    else if (_isCaretLit)
        painter.FillRect({caret, top, CaretWidth, height}, style.Color);
}

} // namespace ViviruZI::Toolkit
