#pragma once

#include <cstddef>
#include <string>

namespace ViviruZI::inline Core {

/// Bytes from the system's cryptographically secure source.
std::string SecureRandomBytes(std::size_t count);

/// A random (version 4) UUID in its 36-character, lower-case, hyphenated form.
std::string NewGuid();

/// A random UUID as 32 lower-case hexadecimal digits, for use in names.
std::string NewGuidDigits();

} // namespace ViviruZI::inline Core
