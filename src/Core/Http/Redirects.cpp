/*
 * Words the failure message for a redirect answer, from its parts or from a whole reply.
 */
#include "Core/Http/Redirects.h"

#include "Core/Text/Strings.h"

#include <fmt/format.h>

namespace ViviruZI::inline Core {

std::optional<std::string> NotFollowedRedirect(int status, std::string_view reason,
                                               std::optional<std::string_view> location)
{
    // Integer division takes 300 to 399, so a 304 without a location gives nothing.
    if (status / 100 != 3 || !location)
        return std::nullopt;
    return fmt::format("HTTP {}: {} to {}, which is not followed", status, reason, *location);
}

std::optional<std::string> NotFollowedRedirect(const HttpReply& reply)
{
    for (const auto& [name, value] : reply.Headers) {
        // HTTP header names ignore case, so "location" counts too.
        if (EqualsIgnoreCase(name, "Location"))
            return NotFollowedRedirect(reply.StatusCode, reply.StatusText, value);
    }
    return std::nullopt;
}

} // namespace ViviruZI::inline Core
