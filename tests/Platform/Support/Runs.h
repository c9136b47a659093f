#pragma once

#include "Core/Support/TempDirectory.h"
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

/// A content folder with one role-play, "Talk" (id 5), for a platform to serve.
struct RoleplayContent {
    static constexpr const char* Scenario =
        R"({"id": "5", "name": "Talk", "kind": "ROLEPLAY", "roleplay": {}, "scenes": []})";

    RoleplayContent() { Folder.Write("talk/scenario.json", Scenario); }
    TempDirectory Folder;
};

} // namespace ViviruZI::Testing
