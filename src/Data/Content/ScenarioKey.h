#pragma once

#include <compare>
#include <string>
#include <utility>

namespace ViviruZI::inline Data {

/// The identity of a scenario's content on this device. `Value` names its folder and appears in the log. It comes
/// from the server unchecked: whoever makes a path of it goes through `RequireSafeFileName`.
struct ScenarioKey {
    ScenarioKey() = default;
    ScenarioKey(std::string draftId, bool testing)
        : DraftId(std::move(draftId)), Testing(testing), Value(testing ? DraftId + 'T' : DraftId)
    {
    }

    std::string DraftId;
    bool Testing = false;
    std::string Value;

    auto operator<=>(const ScenarioKey&) const = default;
};

} // namespace ViviruZI::inline Data
