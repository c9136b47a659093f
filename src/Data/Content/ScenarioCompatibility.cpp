/*
 * Decides by one integer comparison: a scenario that requires 5 passes at supported version 5 and
 * fails at 4.
 */
#include "Data/Content/ScenarioCompatibility.h"

#include "Core/Text/Numbers.h"

namespace ViviruZI::inline Data::ScenarioCompatibility {

bool IsSupported(std::string_view minimalVersion, int supportedVersion)
{
    const std::optional<int> required = ParseInt(minimalVersion);
    return !required || supportedVersion >= *required;
}

} // namespace ViviruZI::inline Data::ScenarioCompatibility
