#pragma once

#include "Data/Content/ScenarioSummary.h"

#include <string>
#include <vector>

/// Which language a scenario is shown and played in.
namespace ViviruZI::Application::ScenarioLanguages {

/// A locale code as it is stored and compared: trimmed and in capitals.
std::string Normalize(std::string_view locale);

/// The primary language first, without blanks or repeats.
std::vector<std::string> Offered(const ScenarioSummary& summary);

/// The first that is offered of the trainee's pick, the device's language, the interface's and the primary one.
/// Empty when nothing is offered.
std::string Resolve(const ScenarioSummary& summary);

/// The name in that language when it has been fetched, and otherwise the catalogue's.
std::string CardTitle(const ScenarioSummary& summary);

/// In the interface's language; the code itself for a language that the interface does not know.
std::string DisplayName(std::string_view locale);

} // namespace ViviruZI::Application::ScenarioLanguages
