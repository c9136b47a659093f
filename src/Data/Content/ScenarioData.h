#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Account/ClientData.h"
#include "Data/Content/SceneData.h"
#include "Data/Content/ScoringSystemData.h"
#include "Data/Roleplay/RoleplayBriefing.h"

namespace ViviruZI::inline Data {

/// A whole scenario as authored: the root of "scenarioData.json".
struct ScenarioData {
    std::string Id;
    /// With `Testing` it makes the `ScenarioKey`.
    std::string DraftId;
    std::string Name;
    std::string Description;
    std::string Locale;
    std::string ImageUrl;
    std::string CroppedImageUrl;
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
    std::optional<bool> HideNadir;
    std::optional<DateTime> CreatedAt;
    std::vector<std::string> CourseIds;
    std::optional<std::vector<ScenarioSizeData>> Sizes;
    std::optional<ClientRef> BuyingClient;
    std::optional<ClientRef> Client;
    std::string StartSceneId;
    std::optional<PdfData> Pdf;
    std::optional<ScoringSystemData> ScoringSystem;
    std::vector<SceneData> Scenes;

    static JsonMembers<ScenarioData> JsonTable();
    bool operator==(const ScenarioData&) const = default;
};

} // namespace ViviruZI::inline Data
