/*
 * Names the values of the catalogue's sort and filter settings, with a single spelling for each.
 */
#include "Data/Content/CatalogueFilters.h"

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(SortFilterType)
{
    using enum SortFilterType;
    return {"SortFilterType", {{LastAdded, "LastAdded"}, {Alphabetical, "Alphabetical"}}};
}

EnumTable DescribeEnum(ShowFilterType)
{
    using enum ShowFilterType;
    // `All` also exists in `ScenarioTypeFilter`; keeping `using enum` inside each function stops
    // the two from clashing.
    return {"ShowFilterType", {{All, "All"}, {NeverPlayed, "NeverPlayed"}, {Downloaded, "Downloaded"}}};
}

EnumTable DescribeEnum(ScenarioTypeFilter)
{
    using enum ScenarioTypeFilter;
    return {"ScenarioTypeFilter", {{All, "All"}, {Branching, "Branching"}, {Roleplay, "Roleplay"}}};
}

} // namespace ViviruZI::inline Data
