#pragma once

#include "Data/Content/ScenarioSummary.h"

namespace ViviruZI::Application {

/// "1.5 GB", "5.0 MB" or "2 KB", with the decimal separator of the interface's language ("1,5 GB" in German).
std::string FormatBytes(double bytes);

/// At that quality, or else at the first that is listed; 0 when none is.
double DownloadBytes(const ScenarioSummary& scenario, MediaSize quality);
/// Empty when no size is listed.
std::string FormatScenarioSize(const ScenarioSummary& scenario, MediaSize quality);

/// For the storage check. Sizes come from the platform, and may be anything.
int64_t ToWholeBytes(double bytes);

} // namespace ViviruZI::Application
