#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "Core/Json/EnumTable.h"
#include "Data/Account/TokenClaims.h"

/// Reads the claims of a JSON Web Token, without looking at its header or its signature.
namespace ViviruZI::inline Data::JwtDecoder {

/// All of the claims or nothing; never throws.
std::optional<TokenClaims> Decode(std::string_view jwtToken);

/// The bytes of one segment, padded or not. Throws `std::invalid_argument` for what is not base64.
std::string Base64UrlDecode(std::string_view input);

/// Throws `std::out_of_range` outside the years 1 to 9999.
DateTime UnixTimeStampToDateTime(std::int64_t unixTimeStamp);

using Core::ParseEnum;

} // namespace ViviruZI::inline Data::JwtDecoder
