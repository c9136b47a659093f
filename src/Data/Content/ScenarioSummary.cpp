/*
 * Binds the catalogue's view of a scenario, and its translated texts, to their JSON keys.
 */
#include "Data/Content/ScenarioSummary.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

// Three keys have no counterpart in `ScenarioData`: "highscore", "lastAttemptAt" and
// "directlyAccessible". `IsStandalone` depends on "directlyAccessible" and "courseIds": an absent
// flag counts as false, yet a scenario with no courses is still standalone.
JsonMembers<ScenarioSummary> ScenarioSummary::JsonTable()
{
    return {
        {"id", &ScenarioSummary::Id},
        {"draftId", &ScenarioSummary::DraftId},
        {"name", &ScenarioSummary::Name},
        {"description", &ScenarioSummary::Description},
        {"locale", &ScenarioSummary::Locale},
        {"imageUrl", &ScenarioSummary::ImageUrl},
        {"testing", &ScenarioSummary::Testing},
        {"tutorial", &ScenarioSummary::Tutorial},
        {"voiceEnabled", &ScenarioSummary::VoiceEnabled},
        {"minimalVersion", &ScenarioSummary::MinimalVersion},
        {"kind", &ScenarioSummary::Kind},
        {"roleplay", &ScenarioSummary::Roleplay},
        {"primaryLocale", &ScenarioSummary::PrimaryLocale},
        {"locales", &ScenarioSummary::Locales},
        {"highscore", &ScenarioSummary::Highscore},
        {"createdAt", &ScenarioSummary::CreatedAt},
        {"lastAttemptAt", &ScenarioSummary::LastAttemptAt},
        {"courseIds", &ScenarioSummary::CourseIds},
        {"directlyAccessible", &ScenarioSummary::DirectlyAccessible},
        {"sizes", &ScenarioSummary::Sizes},
        {"buyingClient", &ScenarioSummary::BuyingClient},
        {"client", &ScenarioSummary::Client},
        {"scoringSystem", &ScenarioSummary::ScoringSystem},
    };
}

// The four keys match those of `ScenarioSummary`, so a text in another language has the same shape
// as the fields it corresponds to. "roleplay" stays empty for a scenario without a briefing.
JsonMembers<ScenarioLocalizedText> ScenarioLocalizedText::JsonTable()
{
    return {
        {"id", &ScenarioLocalizedText::Id},
        {"name", &ScenarioLocalizedText::Name},
        {"description", &ScenarioLocalizedText::Description},
        {"roleplay", &ScenarioLocalizedText::Roleplay},
    };
}

} // namespace ViviruZI::inline Data
