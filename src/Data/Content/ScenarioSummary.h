#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Account/ClientData.h"
#include "Data/Content/MediaData.h"
#include "Data/Content/ScoringSystemData.h"
#include "Data/Roleplay/RoleplayBriefing.h"

namespace ViviruZI::inline Data {

/// A scenario as the catalogue lists it, without its scenes.
struct ScenarioSummary {
    std::string Id;
    /// With `Testing` it makes the `ScenarioKey`.
    std::string DraftId;
    std::string Name;
    std::string Description;
    std::string Locale;
    std::string ImageUrl;
    /// An author's test publication.
    std::optional<bool> Testing;
    std::optional<bool> Tutorial;
    std::optional<bool> VoiceEnabled;
    /// See `ScenarioCompatibility`.
    std::string MinimalVersion;
    ScenarioKind Kind = ScenarioKind::Branching;
    std::optional<RoleplayBriefing> Roleplay;
    std::string PrimaryLocale;
    /// The further languages on offer.
    std::vector<std::string> Locales;
    std::optional<int> Highscore;
    std::optional<DateTime> CreatedAt;
    /// Absent means never played, whatever the highscore says.
    std::optional<DateTime> LastAttemptAt;
    std::vector<std::string> CourseIds;
    std::optional<bool> DirectlyAccessible;
    std::optional<std::vector<ScenarioSizeData>> Sizes;
    std::optional<ClientRef> BuyingClient;
    std::optional<ClientRef> Client;
    /// The catalogue fills only its kind.
    std::optional<ScoringSystemData> ScoringSystem;

    /// Listed on its own, and not only inside its courses.
    bool IsStandalone() const { return DirectlyAccessible.value_or(false) || CourseIds.empty(); }

    static JsonMembers<ScenarioSummary> JsonTable();
    bool operator==(const ScenarioSummary&) const = default;
};

/// A scenario's texts in one language.
struct ScenarioLocalizedText {
    std::string Id;
    std::string Name;
    std::string Description;
    std::optional<RoleplayBriefing> Roleplay;

    static JsonMembers<ScenarioLocalizedText> JsonTable();
    bool operator==(const ScenarioLocalizedText&) const = default;
};

} // namespace ViviruZI::inline Data
