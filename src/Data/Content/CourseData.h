#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Core/Time/DateTime.h"
#include "Data/Content/ScenarioSummary.h"

namespace ViviruZI::inline Data {

/// A course as the catalogue lists it.
struct CourseData {
    std::string Id;
    std::string Name;
    std::string Description;
    std::optional<DateTime> CreatedAt;
    std::optional<ClientRef> BuyingClient;
    std::optional<ClientRef> Client;
    /// Only their id, draft id and testing flag are filled.
    std::vector<ScenarioSummary> Scenarios;

    static JsonMembers<CourseData> JsonTable();
    bool operator==(const CourseData&) const = default;
};

} // namespace ViviruZI::inline Data
