#pragma once

#include <string>

#include "Core/Json/JsonFwd.h"

namespace ViviruZI::inline Data {

/// The pair that a grant returns. Both are credentials and stay out of the log.
struct TokenData {
    std::string AccessToken;
    std::string RefreshToken;

    static JsonMembers<TokenData> JsonTable();
    bool operator==(const TokenData&) const = default;
};

} // namespace ViviruZI::inline Data
