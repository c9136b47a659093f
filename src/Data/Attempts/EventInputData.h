#pragma once

#include <string>

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Attempts/EventEnums.h"

namespace ViviruZI::inline Data {

/// One event of a run, as the platform receives it. Empty ids travel as null.
struct EventInputData {
    std::string Uuid;
    /// The scenario's id, not its draft id.
    std::string ScenarioId;
    /// The same in every event of a run.
    DateTime StartedAt;
    DateTime RecordedAt;
    EventKind Kind = EventKind::Start;
    /// Empty for `Start`.
    std::string SceneId;
    /// The activated element of a `Choice`, `Timer` or `Click`.
    std::string AnswerId;
    EventMode Mode = EventMode::TwoD;
    EventQuality Quality = EventQuality::Low;
    EventControl Control = EventControl::Touch;
    bool IsVoiceEnabled = false;
    bool IsSelectedWithVoice = false;
    /// The classroom recording of the run, if any.
    std::string RecordingId;
    std::string UserId;

    static JsonMembers<EventInputData> JsonTable();
    bool operator==(const EventInputData&) const = default;
};

} // namespace ViviruZI::inline Data
