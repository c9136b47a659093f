#pragma once

#include <string_view>

#include "Core/Json/EnumTable.h"

namespace ViviruZI::inline Data {

/// Why a start was refused. `None` is an ordinary failure, `Busy` means that every conversation slot is taken.
enum class RoleplayRefusal { None, Busy, NotAllowed, Fault };
EnumTable DescribeEnum(RoleplayRefusal);

namespace RoleplayErrors {

inline constexpr std::string_view Unavailable = "ROLEPLAY_UNAVAILABLE";
inline constexpr std::string_view BusyText = "slot is free";
inline constexpr std::string_view NotAllowedText = "cannot be played";
inline constexpr std::string_view FaultText = "could not start";

/// Reads the failure text of a start request.
RoleplayRefusal Classify(std::string_view error);

} // namespace RoleplayErrors

} // namespace ViviruZI::inline Data
