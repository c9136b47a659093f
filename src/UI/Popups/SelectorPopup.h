#pragma once

#include "UI/Components/SelectableItem.h"
#include "UI/Popups/Popup.h"

#include <vector>

namespace ViviruZI::UI {

struct SelectorPopupData {
    std::string Title;
    /// Left out when empty.
    std::string Description;
    std::vector<std::string> Options;
    /// No row starts selected when it matches none.
    int SelectedIndex = -1;
};

/// One choice from a list. Done reports it; a tap beside the popup cancels.
class SelectorPopup : public Popup {
public:
    struct Actions {
        Callback<int> OnDone;
        Action OnCancel;
        Action OnSelectionChanged;
        Action OnDismiss;
    };

    SelectorPopup(const SelectorPopupData& data, Actions actions);

    void SelectItem(int index);

private:
    Actions _actions;
    std::vector<Ref<SelectableItem>> _items;
    int _selectedIndex;
};

} // namespace ViviruZI::UI
