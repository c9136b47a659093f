#pragma once

#include "Core/Time/DateTime.h"

#include <string>

namespace ViviruZI::inline Core {

/// Hours and minutes as a locale such as "en_US" writes them: "3:05 PM" or "15:05". Without a name the locale is the
/// user's; the neutral one counts 24 hours.
std::string FormatShortTime(const CivilTime& time, const char* localeName = nullptr);

} // namespace ViviruZI::inline Core
