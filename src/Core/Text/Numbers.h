#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace ViviruZI::inline Core {

/// Rounds half to even. Values beyond an int's range give its ends, and NaN gives 0.
int RoundToInt(double value);

// The whole text must be the number, apart from white space around it. The locale plays no role.
std::optional<int> ParseInt(std::string_view text);
std::optional<int64_t> ParseInt64(std::string_view text);
std::optional<double> ParseDouble(std::string_view text);

/// How the log writes a boolean.
constexpr std::string_view BoolText(bool value)
{
    return value ? "True" : "False";
}

} // namespace ViviruZI::inline Core
