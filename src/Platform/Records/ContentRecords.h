#pragma once

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Account/ClientData.h"
#include "Data/Content/CourseData.h"
#include "Platform/Records/DownloadRecords.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ViviruZI::Platform {

/// One consistent view of the catalogue. It is large and never changes once made, so it travels by shared pointer.
struct ContentSnapshot {
    std::vector<ClientData> Clients;
    std::vector<CourseData> Courses;
    std::vector<ScenarioSummary> Scenarios;
    std::vector<ScenarioWithStatus> ScenariosWithStatus;
    DateTime FetchedAt;
};

/// The outcome of checking the catalogue's disk cache at start-up.
struct CacheValidationResult {
    std::shared_ptr<const ContentSnapshot> Snapshot;
    bool CacheHadCourses = false;
    bool CacheHadScenarios = false;

    /// Part of the record as the content service gives it; the screens test `Snapshot` themselves.
    bool IsValid() const { return Snapshot != nullptr; }
};

/// Which lists of the catalogue differ from the cached ones.
struct ContentChanges {
    bool ClientsChanged = false;
    bool CoursesChanged = false;
    bool ScenariosChanged = false;

    bool HasChanges() const { return ClientsChanged || CoursesChanged || ScenariosChanged; }
    bool operator==(const ContentChanges&) const = default;
};

/// Just enough of a scenario to notice that it changed.
struct ScenarioCheckEntry {
    std::string Id;
    std::string DraftId;
    bool Testing = false;

    static JsonMembers<ScenarioCheckEntry> JsonTable();
};

/// Just enough of a course to notice that it changed.
struct CourseCheckEntry {
    std::string Id;
    std::string Name;
    std::string Description;
    std::optional<ClientRef> Client;
    std::vector<ScenarioCheckEntry> Scenarios;

    static JsonMembers<CourseCheckEntry> JsonTable();
};

} // namespace ViviruZI::Platform
