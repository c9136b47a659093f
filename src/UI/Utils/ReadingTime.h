#pragma once

#include <chrono>
#include <string_view>

namespace ViviruZI::UI {

/// How long a notice that goes by itself stays up: long enough to notice it and read it at a slow pace, and never less
/// than 3 s. Words are counted between blanks, so that a language that says it in more words is given longer.
std::chrono::milliseconds ReadingTime(std::string_view text);

} // namespace ViviruZI::UI
