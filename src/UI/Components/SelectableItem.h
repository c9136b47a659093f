#pragma once

#include "UI/ViewTypes.h"

namespace ViviruZI::UI {

/// A row with a check circle. A click only reports: its owner decides what is selected.
class SelectableItem : public Element {
public:
    SelectableItem(std::string text, bool selected, Action onClicked = {});

    /// The circle alone, for rows of other shapes. It is checked by the class "selectable-item__circle--selected".
    static Ref<> MakeCheckCircle();

    /// What its owner set; no owner reads it back, as each keeps its own choices.
    const std::string& Text() const { return _label->Text(); }
    void SetText(std::string text) { _label->SetText(std::move(text)); }

    bool Selected() const { return _selected; }
    void SetSelected(bool selected);

private:
    Ref<Label> _label;
    Ref<> _circle;
    bool _selected = false;
};

} // namespace ViviruZI::UI
