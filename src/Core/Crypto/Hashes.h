#pragma once

#include <string>
#include <string_view>

namespace ViviruZI::inline Core {

/// Two lower-case hexadecimal digits for each byte.
std::string ToHex(std::string_view bytes);

/// Standard base64, with padding.
std::string ToBase64(std::string_view bytes);
/// The form that tokens use: safe in an address, and without padding.
std::string ToBase64Url(std::string_view bytes);

/// The SHA-256 digest as 64 lower-case hexadecimal digits.
std::string Sha256Hex(std::string_view bytes);

/// The HMAC-SHA256 of a message as 64 lower-case hexadecimal digits.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

} // namespace ViviruZI::inline Core
