/*
 * Lays out an attempt's result for JSON, with a text table for its state and key tables for the
 * result and for the outcome nested in it.
 */
#include "Data/Roleplay/RoleplayResult.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

EnumTable DescribeEnum(RoleplayResultState)
{
    using enum RoleplayResultState;
    // Each state has a second text in capitals, such as "JUDGED" beside "Judged".
    return {"RoleplayResultState",
            {
                {Pending, "Pending", "PENDING"},
                {Judged, "Judged", "JUDGED"},
                {Unscored, "Unscored", "UNSCORED"},
                {Failed, "Failed", "FAILED"},
            }};
}

JsonMembers<RoleplayOutcome> RoleplayOutcome::JsonTable()
{
    return {{"label", &RoleplayOutcome::Label}, {"valence", &RoleplayOutcome::Valence}};
}

JsonMembers<RoleplayResult> RoleplayResult::JsonTable()
{
    // `outcome` binds to an optional `RoleplayOutcome`, whose own keys are in the table above.
    return {
        {"state", &RoleplayResult::State},
        {"stars", &RoleplayResult::Stars},
        {"outcome", &RoleplayResult::Outcome},
        {"summary", &RoleplayResult::Summary},
        {"recommendations", &RoleplayResult::Recommendations},
    };
}

} // namespace ViviruZI::inline Data
