#pragma once

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Content/ContentEnums.h"
#include "Data/Services/DownloadProgress.h"

#include <string>

namespace ViviruZI::Platform {

/// Kept beside every downloaded scenario: which version it is, in which quality, and whether it is complete.
struct ScenarioManifest {
    std::string ScenarioId;
    std::string DraftId;
    bool Testing = false;
    DownloadStatus Status = DownloadStatus::Pending;
    Data::MediaSize MediaSize = Data::MediaSize::Normal;
    DateTime DownloadedAt;
    int ExpectedFileCount = 0;

    bool operator==(const ScenarioManifest&) const = default;
    static JsonMembers<ScenarioManifest> JsonTable();
};

} // namespace ViviruZI::Platform
