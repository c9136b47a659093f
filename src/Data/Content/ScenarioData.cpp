/*
 * Binds the root of a scenario to its JSON keys. The scenes, the document and the scoring system
 * hang below it as members with tables of their own, so this table names only the top level.
 */
#include "Data/Content/ScenarioData.h"

#include "Core/Json/JsonMember.h"

namespace ViviruZI::inline Data {

// A new member needs an entry here too: the defaulted `operator==` compares it whether or not the
// table names it. Keys shared with `ScenarioSummary` are spelled the same in both tables.
JsonMembers<ScenarioData> ScenarioData::JsonTable()
{
    return {
        {"id", &ScenarioData::Id},
        {"draftId", &ScenarioData::DraftId},
        {"name", &ScenarioData::Name},
        {"description", &ScenarioData::Description},
        {"locale", &ScenarioData::Locale},
        {"imageUrl", &ScenarioData::ImageUrl},
        {"croppedImageUrl", &ScenarioData::CroppedImageUrl},
        {"testing", &ScenarioData::Testing},
        {"tutorial", &ScenarioData::Tutorial},
        {"voiceEnabled", &ScenarioData::VoiceEnabled},
        {"minimalVersion", &ScenarioData::MinimalVersion},
        {"kind", &ScenarioData::Kind},
        {"roleplay", &ScenarioData::Roleplay},
        {"primaryLocale", &ScenarioData::PrimaryLocale},
        {"locales", &ScenarioData::Locales},
        {"hideNadir", &ScenarioData::HideNadir},
        {"createdAt", &ScenarioData::CreatedAt},
        {"courseIds", &ScenarioData::CourseIds},
        {"sizes", &ScenarioData::Sizes},
        {"buyingClient", &ScenarioData::BuyingClient},
        {"client", &ScenarioData::Client},
        {"startSceneId", &ScenarioData::StartSceneId},
        {"pdf", &ScenarioData::Pdf},
        {"scoringSystem", &ScenarioData::ScoringSystem},
        {"scenes", &ScenarioData::Scenes},
    };
}

} // namespace ViviruZI::inline Data
