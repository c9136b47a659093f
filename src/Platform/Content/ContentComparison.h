#pragma once

#include "Platform/Content/Catalogue.h"

namespace ViviruZI::Platform {

/// Whether a check request found the scenarios and courses of the snapshot, so that nothing needs fetching.
bool MatchesCheck(const ContentSnapshot& current, const ContentCheck& check);

/// Whether scenarios were added, removed or republished, or a course changed. Clients do not count, and neither does
/// a change to a scenario that left it its id.
bool HasContentChanged(const ContentSnapshot& oldContent, const ContentSnapshot& newContent);

} // namespace ViviruZI::Platform
