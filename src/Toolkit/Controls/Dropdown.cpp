/*
 * Keeps a list of choices, shows the chosen one's text and opens the list as an overlay on the
 * panel's root. A click runs `Open`, whose buttons call `SetIndex`. That goes through
 * `SetIndexWithoutNotify`, the one place that changes `_index` and the shown text together, and
 * then announces the change.
 */
#include "Toolkit/Controls/Dropdown.h"

#include "Toolkit/Controls/Button.h"
#include "Toolkit/Controls/ScrollView.h"
#include "Toolkit/Controls/ValueChanges.h"
#include "Toolkit/Events/Clickable.h"
#include "Toolkit/Panels/Panel.h"
#include "Toolkit/Text/Icons.h"

namespace ViviruZI::Toolkit {

Dropdown::Dropdown(std::vector<std::string> choices, int index)
    : _choices(std::move(choices)), _current(Add<Label>().WithClass("dropdown__current").Unpickable())
{
    Add<Label>(Icons::ChevronDown).WithClass("dropdown__arrow").Unpickable();
    SetFocusable(true);
    AddManipulator<Clickable>([this] { Open(); });
    SetIndexWithoutNotify(index);
}

void Dropdown::SetIndex(int index)
{
    const int before = _index;
    SetIndexWithoutNotify(index);
    // Announces the index as stored, not as asked for: with three choices, `SetIndex(9)` announces
    // -1.
    AnnounceChange(*this, before, _index);
}

void Dropdown::SetIndexWithoutNotify(int index)
{
    _index = index >= 0 && index < std::ssize(_choices) ? index : -1;
    _current->SetText(_index < 0 ? "" : _choices[static_cast<size_t>(_index)]);
}

HandlerId Dropdown::OnIndexChanged(std::function<void(int)> handler)
{
    return OnChange<int>(*this, std::move(handler));
}

void Dropdown::Open()
{
    const auto root = GetPanel()->Root();
    _overlay = root->Add().WithClass("dropdown__overlay");
    _overlay->SetFocusScope(true);
    _overlay->SetCancelControl(true);
    _overlay->On<ClickEvent>([this] { _overlay.Reset(); });

    const Rect bounds = PanelBounds();
    const auto list = _overlay->Add<ScrollView>().WithClass("dropdown__list");
    // The list opens towards the larger room. In a panel 800 high, a dropdown from 600 to 640 has
    // 160 below and 600 above, so its list opens upwards, at most 600 high, with its bottom edge
    // 200 above the panel's.
    const float below = root->Height() - bounds.Bottom();
    list->Style().SetLeft(bounds.X).SetWidth(bounds.Width).SetMaxHeight(std::max(below, bounds.Y));
    if (below >= bounds.Y)
        list->Style().SetTop(bounds.Bottom());
    else
        list->Style().SetBottom(root->Height() - bounds.Y);
    list->SetKeyList(true);
    // `own` copies the index for each button; a captured reference would outlive the loop's
    // variable.
    for (int index = 0; const auto& choice : _choices)
        list->Add<Button>(choice, [this, own = index++] { SetIndex(own); }).WithClass("dropdown__choice");
    // The keys start at the current choice.
    if (_index >= 0)
        list->Content()->ChildAt(static_cast<size_t>(_index))->Focus();
}

} // namespace ViviruZI::Toolkit
