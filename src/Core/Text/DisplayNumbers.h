#pragma once

#include <string>

namespace ViviruZI::inline Core {

/// A number as a reader of that language writes it, with exactly `decimals` decimals and no grouping: "1.5" in
/// English, "1,5" in German. `language` is a code such as "DE" or "en_GB"; an unknown one writes a full stop.
std::string FormatDecimalForReader(double value, int decimals, const std::string& language);

} // namespace ViviruZI::inline Core
