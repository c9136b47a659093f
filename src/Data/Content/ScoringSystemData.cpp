/*
 * Binds a scoring system and its bands to their JSON keys.
 */
#include "Data/Content/ScoringSystemData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<EndingSettingData> EndingSettingData::JsonTable()
{
    return {
        {"points", &EndingSettingData::Points},
        {"stars", &EndingSettingData::Stars},
        {"description", &EndingSettingData::Description},
    };
}

// "points" in a band can only be read together with "kind" here, which decides whether it is an
// upper or a lower bound.
JsonMembers<ScoringSystemData> ScoringSystemData::JsonTable()
{
    return {
        {"kind", &ScoringSystemData::Kind},
        {"noStarDescription", &ScoringSystemData::NoStarDescription},
        {"endingSettings", &ScoringSystemData::EndingSettings},
    };
}

} // namespace ViviruZI::inline Data
