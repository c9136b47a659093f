#include "Platform/Auth/Registration/RegistrationProtocol.h"

#include "Core/Text/Strings.h"

namespace ViviruZI::Platform {

bool IsDefinitiveRecoveryRejection(bool grantSucceeded, FailureKind kind, std::string_view error)
{
    return !grantSucceeded && kind == FailureKind::Refused && ContainsIgnoreCase(error, "Invalid request");
}

bool IsAuthRejection(FailureKind kind)
{
    return kind == FailureKind::Unauthorized || kind == FailureKind::Forbidden || kind == FailureKind::Refused;
}

} // namespace ViviruZI::Platform
