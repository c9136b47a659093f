#include "Platform/Auth/Registration/RegistrationProtocol.h"

#include "Core/Text/Strings.h"

#include <algorithm>

namespace ViviruZI::Platform {
namespace {

/// Any failure text but those that the GraphQL client makes up itself is an error that the platform answered.
bool IsPlatformError(std::string_view error)
{
    constexpr std::string_view ClientTexts[] = {"HTTP ", "Request failed:", "Failed to parse", "Failed to process"};
    return !error.empty() &&
           std::ranges::none_of(ClientTexts, [&](auto start) { return StartsWithIgnoreCase(error, start); });
}

} // namespace

bool IsDefinitiveRecoveryRejection(bool grantSucceeded, std::string_view error)
{
    return !grantSucceeded && IsPlatformError(error) && ContainsIgnoreCase(error, "Invalid request");
}

bool IsAuthRejection(std::string_view error)
{
    return error.starts_with("HTTP 401") || error.starts_with("HTTP 403") || IsPlatformError(error);
}

} // namespace ViviruZI::Platform
