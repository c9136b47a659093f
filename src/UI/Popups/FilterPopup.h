#pragma once

#include "UI/Components/SelectableItem.h"
#include "UI/Components/VRScrollButtons.h"
#include "UI/Popups/Popup.h"
#include "UI/Utils/FormFactor.h"

#include <vector>

namespace ViviruZI::UI {

struct FilterOrgItem {
    std::string Id;
    std::string Name;
    /// Included in the catalogue.
    bool Selected = false;
};

struct FilterPopupData {
    /// The values of `SortFilterType`, `ShowFilterType` and `ScenarioTypeFilter`.
    int SortIndex = 0;
    int ShowIndex = 0;
    int TypeIndex = 0;
    /// Whether the Type section is offered. False in the result.
    bool ShowType = false;
    /// Offered only when there are several. The result holds those offered, sorted by name.
    std::vector<FilterOrgItem> Organizations;
};

/// How the catalogue is sorted and filtered. There is no cancelling: a tap beside the popup is Done as well.
class FilterPopup : public Popup {
public:
    struct Actions {
        Callback<const FilterPopupData&> OnDone;
        /// An organisation was ticked or unticked.
        Action OnSelectionChanged;
        /// A pill was clicked, or all organisations were selected or deselected.
        Action OnPillChanged;
        Action OnDismiss;
    };

    FilterPopup(FilterPopupData data, Actions actions, FormFactor form = CurrentFormFactor());

    void Done();
    /// Only on a headset, and only with organisations to choose from. The popup places them itself.
    Ref<VRScrollButtons> ScrollButtons() const { return _scrollButtons; }

private:
    /// Returns the row of pills.
    Ref<> AddPillSection(std::string title, const std::vector<std::string>& options, int& index);
    void AddOrganizations(FormFactor form);
    void ToggleOrg(std::size_t index);
    void ToggleAllOrgs();
    bool AreAllOrgsSelected() const;
    void ShowOrgSelection();

    FilterPopupData _choices;
    Actions _actions;
    std::vector<Ref<SelectableItem>> _orgItems;
    Ref<Label> _toggleLabel;
    Ref<VRScrollButtons> _scrollButtons;
};

} // namespace ViviruZI::UI
