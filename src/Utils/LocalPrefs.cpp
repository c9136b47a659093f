#include "Utils/LocalPrefs.h"

#include "Core/Text/Strings.h"

#include <algorithm>

namespace ViviruZI::Utils {

EnumTable DescribeEnum(PlayStyle)
{
    return {"PlayStyle", {{PlayStyle::Standing, "Standing"}, {PlayStyle::Sitting, "Sitting"}}};
}

namespace LocalPrefs {

std::optional<std::string> OptionalPref::Get() const
{
    const auto& store = Preferences::Current();
    return store.HasKey(Key) ? std::optional(store.GetString(Key)) : std::nullopt;
}

void OptionalPref::Set(const std::optional<std::string>& value) const
{
    if (value)
        Preferences::Current().SetString(Key, *value);
    else
        Preferences::Current().DeleteKey(Key);
}

namespace OrganizationsFilters {
namespace {
constexpr Pref<std::string> Stored{"OrganizationsFilters", ""};
}

std::vector<std::string> GetFilteredOutOrganizations()
{
    auto ids = Split(Stored.Get(), ' ');
    std::erase(ids, "");
    return ids;
}

bool HasFilters()
{
    return !GetFilteredOutOrganizations().empty();
}

bool IsOrganizationsFilteredOut(std::string_view clientId)
{
    return std::ranges::count(GetFilteredOutOrganizations(), clientId) > 0;
}

void AddOrganizationsFilter(std::string_view clientId)
{
    if (IsOrganizationsFilteredOut(clientId))
        return;
    auto ids = GetFilteredOutOrganizations();
    ids.emplace_back(clientId);
    SaveOrganizationsFiltersList(ids);
}

bool RemoveOrganizationsFilter(std::string_view clientId)
{
    auto ids = GetFilteredOutOrganizations();
    const auto found = std::ranges::find(ids, clientId);
    if (found == ids.end())
        return false;
    ids.erase(found);
    SaveOrganizationsFiltersList(ids);
    return true;
}

void SaveOrganizationsFiltersList(const std::vector<std::string>& filteredOutOrganizations)
{
    Stored.Set(Join(filteredOutOrganizations, " "));
    Preferences::Current().Flush();
}

void ClearAllOrganizationsFilter()
{
    Stored.Delete();
}

} // namespace OrganizationsFilters
} // namespace LocalPrefs
} // namespace ViviruZI::Utils
