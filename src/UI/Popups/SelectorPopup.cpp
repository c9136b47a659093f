/*
 * Keeps the choice in `_selectedIndex`, which a click on a row moves and Done reports, while
 * cancelling passes on no index.
 */
#include "UI/Popups/SelectorPopup.h"

#include "Localization/L.h"
#include "UI/Components/VRScrollButtons.h"
#include "UI/Utils/FormFactor.h"

namespace ViviruZI::UI {

SelectorPopup::SelectorPopup(const SelectorPopupData& data, Actions actions)
    : Popup("selector-popup", actions.OnDismiss), _actions(std::move(actions)), _selectedIndex(data.SelectedIndex)
{
    // The index is read at the click, so Done gives the latest choice. If no row was picked, it
    // passes on the starting value, such as -1.
    AddHeader(Container(), "header", data.Title, "done", L::HomeFiltersPopup_Button_Done(),
              Closing([this] { Notify(_actions.OnDone, _selectedIndex); }));
    AddParagraph(Container(), "description", data.Description);

    // A device may belong to more groups than a screen holds.
    const auto list = AddPart<ScrollView>(Container(), "list");
    list->SetKeyList(true);
    for (int i = 0; i < std::ssize(data.Options); ++i)
        _items.push_back(list->Add<SelectableItem>(data.Options[i], i == _selectedIndex, [this, i] { SelectItem(i); }));
    // An index of -1, or one past the last row, focuses nothing here and marks no row above.
    if (_selectedIndex >= 0 && _selectedIndex < std::ssize(_items))
        FocusOnOpening(_items[static_cast<std::size_t>(_selectedIndex)]);
    if (CurrentFormFactor() == FormFactor::VR)
        Container()->Add(VRScrollButtons::For(list));

    OnOverlayTap(Closing(_actions.OnCancel));
}

void SelectorPopup::SelectItem(int index)
{
    // This is public, so a call may come without a click for the overlay to stop. Once answered,
    // the choice must not move.
    if (!IsOpen())
        return;

    _selectedIndex = index;
    for (int i = 0; i < std::ssize(_items); ++i)
        _items[i]->SetSelected(i == index);
    Notify(_actions.OnSelectionChanged);
}

} // namespace ViviruZI::UI
