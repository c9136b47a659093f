#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/JsonFwd.h"
#include "Data/Content/ContentEnums.h"

namespace ViviruZI::inline Data {

/// One band of a scoring system.
struct EndingSettingData {
    /// Under `Subtract` the highest total still in the band, otherwise the lowest that reaches it.
    int Points = 0;
    int Stars = 0;
    std::string Description;

    static JsonMembers<EndingSettingData> JsonTable();
    bool operator==(const EndingSettingData&) const = default;
};

/// How a run's points become stars.
struct ScoringSystemData {
    ScoringSystemKind Kind = ScoringSystemKind::Subtract;
    /// For a total that reaches no band.
    std::string NoStarDescription;
    std::optional<std::vector<EndingSettingData>> EndingSettings;

    static JsonMembers<ScoringSystemData> JsonTable();
    bool operator==(const ScoringSystemData&) const = default;
};

} // namespace ViviruZI::inline Data
