/*
 * Binds the JSON keys of a briefing to its members; the keys are spelled out here, so renaming a
 * member leaves the JSON as it is.
 */
#include "Data/Roleplay/RoleplayBriefing.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

JsonMembers<RoleplayBriefing> RoleplayBriefing::JsonTable()
{
    return {
        {"personaName", &RoleplayBriefing::PersonaName},
        {"language", &RoleplayBriefing::Language},
        {"briefing", &RoleplayBriefing::Briefing},
        {"faceThumbnailUrl", &RoleplayBriefing::FaceThumbnailUrl},
        {"maxDurationSeconds", &RoleplayBriefing::MaxDurationSeconds},
    };
}

} // namespace ViviruZI::inline Data
