#pragma once

#include "Data/Attempts/EventInputData.h"

#include <vector>

namespace ViviruZI::Testing {

/// The events of a run that started and ended just now. Its name is the uuid of its first event.
inline std::vector<EventInputData> RunNamed(const std::string& name, const std::string& userId = "1")
{
    const auto now = DateTime::UtcNow();
    return {{.Uuid = name, .ScenarioId = "hall", .StartedAt = now, .RecordedAt = now, .UserId = userId},
            {.Uuid = name + "-end",
             .ScenarioId = "hall",
             .StartedAt = now,
             .RecordedAt = now,
             .Kind = EventKind::Ending,
             .UserId = userId}};
}

} // namespace ViviruZI::Testing
