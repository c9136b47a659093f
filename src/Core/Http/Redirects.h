#pragma once

#include "Core/Http/HttpTypes.h"

#include <optional>
#include <string>
#include <string_view>

namespace ViviruZI::inline Core {

/// A redirect that was not followed, as failures tell it: "HTTP 307: Temporary Redirect to <address>, which is not
/// followed". Nothing for a status that is no redirect, or one without an address.
std::optional<std::string> NotFollowedRedirect(int status, std::string_view reason,
                                               std::optional<std::string_view> location);
std::optional<std::string> NotFollowedRedirect(const HttpReply& reply);

} // namespace ViviruZI::inline Core
