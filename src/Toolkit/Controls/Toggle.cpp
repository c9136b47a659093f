/*
 * Builds a box and a caption that let the pointer through, so a click anywhere lands on the toggle
 * and flips its value. The look follows from one class, set together with the value; SetValue also
 * announces a difference.
 */
#include "Toolkit/Controls/Toggle.h"

#include "Toolkit/Controls/Label.h"
#include "Toolkit/Controls/ValueChanges.h"
#include "Toolkit/Events/Clickable.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::Toolkit {

Toggle::Toggle(std::string caption, bool value)
{
    Add<Label>(Icons::Check).WithClass("toggle__box").Unpickable();
    Add<Label>(std::move(caption)).WithClass("toggle__caption").Unpickable();
    SetFocusable(true);
    AddManipulator<Clickable>([this] { SetValue(!_value); });
    // Applies the class without an event, since the starting value is no change.
    SetValueWithoutNotify(value);
}

void Toggle::SetValue(bool value)
{
    const bool before = _value;
    SetValueWithoutNotify(value);
    AnnounceChange(*this, before, _value);
}

void Toggle::SetValueWithoutNotify(bool value)
{
    SetClass("toggle--on", _value = value);
}

HandlerId Toggle::OnValueChanged(std::function<void(bool)> handler)
{
    return OnChange<bool>(*this, std::move(handler));
}

} // namespace ViviruZI::Toolkit
