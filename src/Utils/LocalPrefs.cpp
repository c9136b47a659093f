/*
 * Reads and writes settings that need more than a plain typed value: a text that may be absent,
 * and a list of ids packed into one string. Each call goes to the current preference store, so
 * nothing is cached here.
 */
#include "Utils/LocalPrefs.h"

#include "Core/Text/Strings.h"

#include <algorithm>

namespace ViviruZI::Utils {

// The preference stores these names, so after a renaming an old stored value would read as the
// default.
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
    // An empty text or a doubled space can yield empty ids, which name no organisation.
    std::erase(ids, "");
    return ids;
}

void SaveOrganizationsFiltersList(const std::vector<std::string>& filteredOutOrganizations)
{
    // An id must not contain a space, or it would be read back as two.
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
