/*
 * Holds the choices that narrow and order the catalogue, with defaults that hide nothing, and
 * converts them to and from the preferences and the popup.
 */
#pragma once

#include "Data/Account/ClientData.h"
#include "Data/Content/CatalogueFilters.h"
#include "UI/Popups/FilterPopup.h"

namespace ViviruZI::Application {

/// How the trainee has narrowed and ordered the catalogue.
struct HomeFilters {
    SortFilterType Sort = SortFilterType::Alphabetical;
    ShowFilterType Show = ShowFilterType::All;
    ScenarioTypeFilter Type = ScenarioTypeFilter::All;
    // Ids of the organizations to leave out; an empty list leaves out none.
    std::vector<std::string> FilteredOutOrganizations;

    static HomeFilters Stored();
    void Store() const;

    static HomeFilters FromPopupData(const UI::FilterPopupData& data);
    UI::FilterPopupData ToPopupData(const std::vector<ClientData>& clients) const;

    bool HidesAnything() const;
    bool Hides(const std::optional<ClientRef>& client) const;
};

} // namespace ViviruZI::Application
