/*
 * Holds the result of an attempt: a state and the parts that may come with it. A result built
 * without data is `Pending`, with no stars, no outcome and empty texts.
 */
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "Core/Json/EnumTable.h"
#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Data {

enum class RoleplayResultState { Pending, Judged, Unscored, Failed };
EnumTable DescribeEnum(RoleplayResultState);

struct RoleplayOutcome {
    std::string Label;
    std::string Valence;

    static JsonMembers<RoleplayOutcome> JsonTable();
    bool operator==(const RoleplayOutcome&) const = default;
};

/// The platform's verdict on an attempt.
struct RoleplayResult {
    RoleplayResultState State = RoleplayResultState::Pending;
    // No value is different from 0 stars, so test for one before reading it.
    std::optional<int> Stars;
    std::optional<RoleplayOutcome> Outcome;
    std::string Summary;
    std::vector<std::string> Recommendations;

    static JsonMembers<RoleplayResult> JsonTable();
    bool operator==(const RoleplayResult&) const = default;
};

} // namespace ViviruZI::inline Data
