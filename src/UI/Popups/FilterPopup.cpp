/*
 * Edits its own copy of the choices and hands it over whole on Done. Pills write straight into an
 * index of `_choices` and organisation rows flip the flag at their own index, so the copy is up to
 * date after each click and the other handlers only hear that something changed. The header button
 * and a tap beside the sheet both end in `Done`, while `Remove` by itself reports no choices.
 */
#include "UI/Popups/FilterPopup.h"

#include "Core/Text/Strings.h"
#include "Localization/L.h"
#include "UI/Utils/RichTextHelper.h"

#include <algorithm>

namespace ViviruZI::UI {

namespace {

constexpr const char* TypeBranchingLabel = "Branching";
constexpr const char* TypeRoleplayLabel = "AI Roleplay";

void UpdatePills(const Ref<>& pills, int activeIndex)
{
    // `std::cmp_equal` compares by value across signedness, so an index of -1 lights no pill.
    for (std::size_t i = 0; i < pills->ChildCount(); ++i)
        pills->ChildAt(i)->SetClass("filter-popup__pill--active", std::cmp_equal(i, activeIndex));
}

} // namespace

FilterPopup::FilterPopup(FilterPopupData data, Actions actions, FormFactor form)
    : Popup("filter-popup", actions.OnDismiss), _choices(std::move(data)), _actions(std::move(actions))
{
    AddHeader(Container(), "header", L::HomeFiltersPopup_Title(), "done", L::HomeFiltersPopup_Button_Done(),
              [this] { Done(); });
    OnOverlayTap([this] { Done(); });

    const auto sortPills = AddPillSection(
        L::HomeFiltersPopup_Title_Sort(),
        {L::HomeFiltersPopup_Button_SortLast(), L::HomeFiltersPopup_Button_SortAlphabetical()}, _choices.SortIndex);
    // The keys start at the current choice of the first section.
    if (_choices.SortIndex >= 0 && std::cmp_less(_choices.SortIndex, sortPills->ChildCount()))
        FocusOnOpening(sortPills->ChildAt(static_cast<std::size_t>(_choices.SortIndex)));
    // Read and cleared in one step: the section is still built, but the result comes back with
    // `ShowType` false.
    if (std::exchange(_choices.ShowType, false))
        AddPillSection(L::HomeFiltersPopup_Title_Type(),
                       {L::HomeFiltersPopup_Button_TypeAll(), TypeBranchingLabel, TypeRoleplayLabel},
                       _choices.TypeIndex);
    AddPillSection(L::HomeFiltersPopup_Title_Show(),
                   {L::HomeFiltersPopup_Button_ShowAll(), L::HomeFiltersPopup_Button_ShowPlayed(),
                    L::HomeFiltersPopup_Button_ShowDownloaded()},
                   _choices.ShowIndex);

    // A single organisation leaves nothing to choose, and the result then carries an empty list,
    // not that one entry.
    if (_choices.Organizations.size() > 1)
        AddOrganizations(form);
    else
        _choices.Organizations.clear();
}

void FilterPopup::Done()
{
    Close([this] { Notify(_actions.OnDone, _choices); });
}

// `index` must be a field of `_choices`: the click handlers keep the reference as long as the
// pills live, so a local would dangle.
Ref<> FilterPopup::AddPillSection(std::string title, const std::vector<std::string>& options, int& index)
{
    AddPart<Label>(Container(), "subtitle", std::move(title));
    const Ref<> pills = AddPart(Container(), "pills");
    pills->SetKeyList(true);
    for (int i = 0; i < std::ssize(options); ++i) {
        AddPart<Button>(pills, "pill", options[i], [this, pills, i, &index] {
            index = i;
            UpdatePills(pills, i);
            Notify(_actions.OnPillChanged);
        });
    }
    UpdatePills(pills, index);
    return pills;
}

void FilterPopup::AddOrganizations(FormFactor form)
{
    const Ref<> header = AddPart(Container(), "org-header");
    AddPart<Label>(header, "org-title", L::HomeFiltersPopup_Title_Organizations());
    _toggleLabel =
        AddPart<Label>(AddPart<Button>(header, "org-toggle-btn", "", [this] { ToggleAllOrgs(); }), "org-toggle-label");

    const auto scroll = AddPart<ScrollView>(Container(), "org-scroll");
    scroll->SetScrollbarVisible(false);
    scroll->SetKeyList(true);
    // Sorted before the rows are made, because row i and organisation i are matched by index from
    // here on. Names compare without regard to case, so "beta" comes between "Alpha" and "Gamma",
    // and equal names keep their order.
    std::ranges::stable_sort(_choices.Organizations, {}, [](const FilterOrgItem& org) { return ToUpper(org.Name); });
    for (std::size_t i = 0; i < _choices.Organizations.size(); ++i)
        _orgItems.push_back(
            scroll->Add<SelectableItem>(_choices.Organizations[i].Name, false, [this, i] { ToggleOrg(i); }));
    ShowOrgSelection();

    // Lies over the rows, so it must let the pointer through to them.
    const Ref<> shadow = AddPart(scroll->Viewport(), "scroll-shadow").Unpickable();
    scroll->OnScroll([shadow](float offset) { shadow->SetClass("filter-popup__scroll-shadow--visible", offset > 0); });
    if (form == FormFactor::VR)
        _scrollButtons = Container()->Add(VRScrollButtons::For(scroll));
}

void FilterPopup::ToggleOrg(std::size_t index)
{
    bool& selected = _choices.Organizations[index].Selected;
    selected = !selected;
    ShowOrgSelection();
    Notify(_actions.OnSelectionChanged);
}

void FilterPopup::ToggleAllOrgs()
{
    // With one of three unticked this ticks all three; only when all are ticked does it untick
    // them.
    const bool selected = !AreAllOrgsSelected();
    for (FilterOrgItem& org : _choices.Organizations)
        org.Selected = selected;
    ShowOrgSelection();
    Notify(_actions.OnPillChanged);
}

bool FilterPopup::AreAllOrgsSelected() const
{
    return std::ranges::all_of(_choices.Organizations, &FilterOrgItem::Selected);
}

void FilterPopup::ShowOrgSelection()
{
    for (std::size_t i = 0; i < _orgItems.size(); ++i)
        _orgItems[i]->SetSelected(_choices.Organizations[i].Selected);
    // The link offers the step that `ToggleAllOrgs` would take next, so a change of any flag has
    // to be followed by this method.
    _toggleLabel->SetText(RichTextHelper::Underline(AreAllOrgsSelected()
                                                        ? L::HomeFiltersPopup_Button_OrganizationsSelectNone()
                                                        : L::HomeFiltersPopup_Button_OrganizationsSelectAll()));
}

} // namespace ViviruZI::UI
