/*
 * Carries one set of filter choices between the stored preferences, this struct and the filter
 * popup. Organizations are kept as the list of those hidden, while the popup shows a tick for each
 * one visible, so the two conversions invert each other.
 */
#include "Application/Presentation/Screens/Home/HomeFilters.h"

#include "Utils/LocalPrefs.h"

#include <algorithm>

namespace ViviruZI::Application {

using namespace Utils::LocalPrefs;

HomeFilters HomeFilters::Stored()
{
    return {Variables::FiltersSortByType.Get(), Variables::FiltersShowType.Get(), Variables::FiltersScenarioType.Get(),
            OrganizationsFilters::GetFilteredOutOrganizations()};
}

void HomeFilters::Store() const
{
    Variables::FiltersSortByType.Set(Sort);
    Variables::FiltersShowType.Set(Show);
    Variables::FiltersScenarioType.Set(Type);
    OrganizationsFilters::SaveOrganizationsFiltersList(FilteredOutOrganizations);
}

HomeFilters HomeFilters::FromPopupData(const UI::FilterPopupData& data)
{
    HomeFilters filters{static_cast<SortFilterType>(data.SortIndex), static_cast<ShowFilterType>(data.ShowIndex),
                        static_cast<ScenarioTypeFilter>(data.TypeIndex)};
    // Of organization A ticked and B unticked, only B's id is kept. One that is missing from the
    // list counts as visible, so a newly added organization shows until it is unticked.
    for (const auto& organization : data.Organizations) {
        if (!organization.Selected)
            filters.FilteredOutOrganizations.push_back(organization.Id);
    }
    return filters;
}

UI::FilterPopupData HomeFilters::ToPopupData(const std::vector<ClientData>& clients) const
{
    UI::FilterPopupData data{.SortIndex = static_cast<int>(Sort),
                             .ShowIndex = static_cast<int>(Show),
                             .TypeIndex = static_cast<int>(Type),
                             .ShowType = Type != ScenarioTypeFilter::All};
    // A client without an app title is listed under its id.
    for (const auto& client : clients)
        data.Organizations.push_back({client.Id, client.AppTitle.value_or(client.Id), !Hides(ClientRef{client.Id})});
    return data;
}

bool HomeFilters::HidesAnything() const
{
    return Show != ShowFilterType::All || Type != ScenarioTypeFilter::All || !FilteredOutOrganizations.empty();
}

bool HomeFilters::Hides(const std::optional<ClientRef>& client) const
{
    // Content that belongs to no client is not hidden by this list.
    return client && std::ranges::count(FilteredOutOrganizations, client->Id) > 0;
}

} // namespace ViviruZI::Application
