/*
 * Maps one event of a run to its JSON object, with a special converter for its two times.
 */
#include "Data/Attempts/EventInputData.h"

#include "Core/Json/JsonMember.h"
#include "Data/Attempts/LocalDateTimeConverter.h"

namespace ViviruZI::inline Data {

JsonMembers<EventInputData> EventInputData::JsonTable()
{
    // Both times name their converter explicitly, so they are written as local time with an
    // offset, such as 14:30:05+02:00. That format ends at whole seconds, so any fraction is
    // missing from the JSON.
    return {
        {"uuid", &EventInputData::Uuid},
        {"scenarioId", &EventInputData::ScenarioId},
        {"startedAt", &EventInputData::StartedAt, LocalDateTimeConverter()},
        {"recordedAt", &EventInputData::RecordedAt, LocalDateTimeConverter()},
        {"kind", &EventInputData::Kind},
        {"sceneId", &EventInputData::SceneId},
        {"answerId", &EventInputData::AnswerId},
        {"mode", &EventInputData::Mode},
        {"quality", &EventInputData::Quality},
        {"control", &EventInputData::Control},
        {"isVoiceEnabled", &EventInputData::IsVoiceEnabled},
        {"isSelectedWithVoice", &EventInputData::IsSelectedWithVoice},
        {"recordingId", &EventInputData::RecordingId},
        {"userId", &EventInputData::UserId},
    };
}

} // namespace ViviruZI::inline Data
