#pragma once

#include <optional>
#include <string>

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Data {

/// What a trainee is told about the persona and the situation before a conversation.
struct RoleplayBriefing {
    std::string PersonaName;
    std::string Language;
    std::string Briefing;
    std::string FaceThumbnailUrl;
    std::optional<int> MaxDurationSeconds;

    static JsonMembers<RoleplayBriefing> JsonTable();
    bool operator==(const RoleplayBriefing&) const = default;
};

} // namespace ViviruZI::inline Data
