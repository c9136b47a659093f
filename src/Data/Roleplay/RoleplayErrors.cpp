/*
 * Sorts the failure text of a start by the phrases it contains, ignoring case.
 */
#include "Data/Roleplay/RoleplayErrors.h"

#include "Core/Text/Strings.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(RoleplayRefusal)
{
    using enum RoleplayRefusal;
    return {"RoleplayRefusal",
            {
                {None, "None"},
                {Busy, "Busy"},
                {NotAllowed, "NotAllowed"},
                {Fault, "Fault"},
            }};
}

RoleplayRefusal RoleplayErrors::Classify(std::string_view error)
{
    // The marker is required first: "No slot is free" alone is `None`, and together with
    // `ROLEPLAY_UNAVAILABLE` it is `Busy`.
    if (!ContainsIgnoreCase(error, Unavailable)) {
        return RoleplayRefusal::None;
    }
    if (ContainsIgnoreCase(error, BusyText)) {
        return RoleplayRefusal::Busy;
    }
    // A marked text with neither phrase is a `Fault`, whatever else it says.
    return ContainsIgnoreCase(error, NotAllowedText) ? RoleplayRefusal::NotAllowed : RoleplayRefusal::Fault;
}

} // namespace ViviruZI::inline Data
