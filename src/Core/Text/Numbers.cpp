/*
 * Converts text to numbers with one shared template over `std::from_chars`, and doubles to ints by
 * rounding. Bad input gives an empty optional, not an exception.
 */
#include "Core/Text/Numbers.h"

#include "Core/Text/Strings.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

namespace ViviruZI::inline Core {
namespace {

template <typename Number>
std::optional<Number> Parse(std::string_view text)
{
    const auto trimmed = Trim(text);
    // `from_chars` takes a minus but no plus, so a leading plus is stepped over. "+-5" keeps its
    // plus and therefore fails.
    const bool hasPlus = trimmed.starts_with('+') && !trimmed.starts_with("+-");
    const char* end = trimmed.data() + trimmed.size();
    Number value{};
    const auto result = std::from_chars(trimmed.data() + hasPlus, end, value);
    if (result.ec != std::errc() || result.ptr != end)
        return std::nullopt;
    return value;
}

} // namespace

int RoundToInt(double value)
{
    // The clamp comes before the cast, because casting a double beyond an int's range is
    // undefined.
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp<double>(std::nearbyint(value), INT_MIN, INT_MAX));
}

std::optional<int> ParseInt(std::string_view text)
{
    return Parse<int>(text);
}

std::optional<int64_t> ParseInt64(std::string_view text)
{
    return Parse<int64_t>(text);
}

std::optional<double> ParseDouble(std::string_view text)
{
    const auto value = Parse<double>(text);
    // `from_chars` also reads "inf" and "nan", which are refused here.
    return value && std::isfinite(*value) ? value : std::nullopt;
}

} // namespace ViviruZI::inline Core
