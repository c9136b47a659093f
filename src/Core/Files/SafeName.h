#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::inline Core {

/// Whether a text from outside, such as an id or a language code, can be part of a file name without leading out of
/// its folder: it holds no separator, no ".." and no NUL, and is not ".".
bool IsSafeFileName(std::string_view name);

/// The name as it is. Throws `std::invalid_argument` when it is not safe.
std::string RequireSafeFileName(std::string_view name);

} // namespace ViviruZI::inline Core
