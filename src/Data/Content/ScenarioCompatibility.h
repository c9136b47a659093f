#pragma once

#include <string_view>

namespace ViviruZI::inline Data::ScenarioCompatibility {

/// Whether this player may download and play a scenario. A minimal version that is no integer asks for nothing.
bool IsSupported(std::string_view minimalVersion, int supportedVersion);

} // namespace ViviruZI::inline Data::ScenarioCompatibility
