/*
 * Builds a row of label and check circle whose look follows SetSelected alone. A click runs the
 * owner's action and leaves the selection untouched, so the owner has to call SetSelected for the
 * change to show.
 */
#include "UI/Components/SelectableItem.h"

#include "Toolkit/Text/Icons.h"

namespace ViviruZI::UI {

SelectableItem::SelectableItem(std::string text, bool selected, Action onClicked)
{
    AddClass("selectable-item");
    _label = Add<Label>(std::move(text)).WithClass("selectable-item__label");
    _circle = Add(MakeCheckCircle());
    // Comes after both children are made, since it sets classes on them.
    SetSelected(selected);
    // Reached by Tab and pressed by Enter or Space, as by a touch.
    AddManipulator<Toolkit::Clickable>([onClicked = std::move(onClicked)] { Notify(onClicked); });
}

Ref<> SelectableItem::MakeCheckCircle()
{
    const Ref<> circle = Make().WithClass("selectable-item__circle");
    // The check is always present; selecting only changes the circle's class.
    circle->Add<Label>(Toolkit::Icons::Check).WithClass("selectable-item__check icon");
    return circle;
}

void SelectableItem::SetSelected(bool selected)
{
    _selected = selected;
    _circle->SetClass("selectable-item__circle--selected", selected);
    _label->SetClass("selectable-item__label--highlighted", selected);
}

} // namespace ViviruZI::UI
